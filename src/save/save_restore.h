// Restoring a save onto the running game.
//
// The engine implements SaveTarget; the save module decides what is applied and in which order.
// Call with no engine block held: the Lua assignments, switch_view, load_texture and set_font may
// run scripts that call back into the engine.
#pragma once

#include "base/error.h"
#include "save/save_data.h"
#include "world/world.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <lua.hpp>

namespace quorin {

inline constexpr uint64_t CHANNEL_FOOTSTEP = 8;
inline constexpr uint64_t CHANNEL_ZOOM = 14;
inline constexpr uint32_t SLOT_ITEM_BASE = 64;
inline constexpr uint32_t TEXTURE_SLOTS = 128;
inline constexpr size_t JOURNAL_SEEN_FLAGS = 1000;

class SaveTarget {
 public:
  virtual ~SaveTarget() = default;

  virtual lua_State* lua() = 0;
  // Read to check the save, then written in one go.
  virtual World& world() = 0;

  virtual void set_fx(const std::array<bool, 8>& fx) = 0;
  virtual void set_ambience(const std::array<int32_t, 3>& ambience_ids) = 0;
  virtual void set_hints_active(bool active) = 0;
  // `seen` has JOURNAL_SEEN_FLAGS flags by entry id.
  virtual void set_journal(std::vector<std::string> lines, std::vector<bool> seen, uint32_t first_line) = 0;

  // Channel operations; each a no-op where the mixer's own rules say so.
  virtual void free_sound(uint64_t ch) = 0;                         // stop, rewind and unload when loaded
  virtual void load_sound(uint64_t ch, std::string_view file) = 0;  // reads the asset; "" loads nothing
  virtual void set_sound_volume(uint64_t ch, float volume) = 0;
  virtual void play_sound(uint64_t ch, bool looped) = 0;
  virtual void fade_out_sound(uint64_t ch, uint32_t seconds) = 0;
  virtual void fade_in_sound(uint64_t ch, uint32_t seconds) = 0;

  virtual void switch_view(ObjectType type, std::string_view name) = 0;
  virtual void set_camera(float yaw, float pitch) = 0;
  virtual void load_texture(uint32_t slot, std::string_view name) = 0;
  virtual void set_font(std::string_view name) = 0;
};

// What the world write leaves for the view switches.
struct ViewsToReopen {
  std::string room;                 // name of the current room
  std::optional<std::string> zoom;  // the zoom to open again, taken off the room's stack
};

// Copies the save's world part by position, bounded by the world's lists, and binds the room.
ViewsToReopen apply_world_save(World& world, const SaveData& data);

// (item id, icon) for every item from id 1 on.
std::vector<std::pair<uint64_t, std::string>> collect_item_icons(const std::vector<Item>& items);

// Applies a save already read and checked against target.world(). Fails only when Lua runs out of
// memory while the globals are put back, and then nothing after the globals has been changed.
Status apply_save(SaveTarget& target, const SaveData& data);

}  // namespace quorin
