// The running engine as a save's source and as the target a save is applied to.
#pragma once

#include "save/save_gather.h"
#include "save/save_restore.h"

namespace quorin {

struct Engine;

// Borrows from the engine for one write_save call.
SaveSources engine_save_sources(Engine& engine);

class EngineSaveTarget final : public SaveTarget {
 public:
  explicit EngineSaveTarget(Engine& engine) : engine_(engine) {}

  lua_State* lua() override;
  World& world() override;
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
  void switch_view(ObjectType type, std::string_view name) override;
  void set_camera(float yaw, float pitch) override;
  // Slots past the renderer's table are skipped with a warning.
  void load_texture(uint32_t slot, std::string_view name) override;
  void set_font(std::string_view name) override;

 private:
  Engine& engine_;
};

}  // namespace quorin
