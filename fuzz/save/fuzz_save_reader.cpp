// Reads arbitrary text as a save; whatever is accepted must write back to a text that reads the same,
// and whatever passes the checks must write back to a text a load accepts and apply to the world
// without a fault.
#include "save/save_acceptance.h"
#include "save/save_check.h"
#include "save/save_reader.h"
#include "save/save_restore.h"
#include "save/save_writer.h"
#include "script/lua_state.h"
#include "world/world.h"

#include <cstdlib>
#include <string_view>

namespace {

quorin::World fuzz_world() {
  quorin::World w = quorin::world_new();
  w.rooms.resize(4);
  w.nodes.resize(8);
  w.zooms.resize(4);
  w.items.resize(70);
  return w;
}

// Applies everything but does nothing outside the world and the Lua state.
class NullTarget : public quorin::SaveTarget {
 public:
  explicit NullTarget(lua_State* L) : L_(L), world_(fuzz_world()) {}
  lua_State* lua() override { return L_; }
  quorin::World& world() override { return world_; }
  void set_fx(const std::array<bool, 8>&) override {}
  void set_ambience(const std::array<int32_t, 3>&) override {}
  void set_hints_active(bool) override {}
  void set_journal(std::vector<std::string>, std::vector<bool>, uint32_t) override {}
  void free_sound(uint64_t) override {}
  void load_sound(uint64_t, std::string_view) override {}
  void set_sound_volume(uint64_t, float) override {}
  void play_sound(uint64_t, bool) override {}
  void fade_out_sound(uint64_t, uint32_t) override {}
  void fade_in_sound(uint64_t, uint32_t) override {}
  void switch_view(quorin::ObjectType, std::string_view) override {}
  void set_camera(float, float) override {}
  void load_texture(uint32_t slot, std::string_view) override {
    if (slot >= quorin::TEXTURE_SLOTS) std::abort();
  }
  void set_font(std::string_view) override {}

 private:
  lua_State* L_;
  quorin::World world_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto save = quorin::parse_save_data(text);
  if (!save) return 0;
  static const quorin::World world = fuzz_world();
  const bool fits = quorin::check_save_data(*save, quorin::world_counts(world)).ok();
  const std::string written = quorin::format_save_data(*save);
  auto again = quorin::parse_save_data(written);
  if (!again) std::abort();
  if (quorin::format_save_data(*again) != written) std::abort();
  if (fits && !quorin::accept_save_text(written, "quorin.001", quorin::world_counts(world))) std::abort();
  if (fits) {
    static quorin::LuaState lua = quorin::LuaState::create().value();
    NullTarget target(lua.get());
    if (!quorin::apply_save(target, *save).ok()) std::abort();
  }
  return 0;
}
