// A SaveTarget that records every operation as a line of text, over a real Lua state.
#pragma once

#include "save/save_restore.h"
#include "script/lua_state.h"

#include <string>
#include <vector>

namespace quorin::testing {

class FakeSaveTarget : public SaveTarget {
 public:
  // The world of sample_world(), with names: rooms hall and study, zooms desk and safe.
  FakeSaveTarget();

  lua_State* lua() override { return lua_.get(); }
  World& world() override { return world_; }
  void set_fx(const std::array<bool, 8>& fx) override;
  void set_ambience(const std::array<int32_t, 3>& ambience_ids) override;
  void set_hints_active(bool active) override;
  void set_journal(std::vector<std::string> lines, std::vector<bool> seen, uint32_t first_line) override;
  void free_sound(uint64_t ch) override;
  void load_sound(uint64_t ch, std::string_view file) override;
  void set_sound_volume(uint64_t ch, float volume) override;
  void play_sound(uint64_t ch, bool looped) override;
  void fade_out_sound(uint64_t ch, uint32_t seconds) override;
  void fade_in_sound(uint64_t ch, uint32_t seconds) override;
  // Entering a zoom pushes it on the room's stack, as the engine's switch does.
  void switch_view(ObjectType type, std::string_view name) override;
  void set_camera(float yaw, float pitch) override;
  void load_texture(uint32_t slot, std::string_view name) override;
  void set_font(std::string_view name) override;

  // Runs Lua code; fails the test on an error.
  void run(const char* code);
  // A global as text: "nil", "x" for strings, else the number.
  std::string global(const char* name);

  std::vector<std::string> calls;
  std::vector<bool> journal_seen;
  std::string global_a_at_switch;  // what a room's entry function sees

 private:
  LuaState lua_;
  World world_;
};

}  // namespace quorin::testing
