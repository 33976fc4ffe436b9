// Checks a parsed save before any of it is applied to the running game.
#pragma once

#include "base/error.h"
#include "save/save_data.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace quorin {

struct World;

// How many rooms, nodes, zooms and items the world holds: all a save's ids are checked against. A
// plain copy, so that a check can run away from the world's thread.
struct WorldCounts {
  size_t rooms = 0;
  size_t nodes = 0;
  size_t zooms = 0;
  size_t items = 0;
};

WorldCounts world_counts(const World& world);

// Numbers finite (a global may be infinite), asset names relative without a ".." component,
// at most one entry for each channel 1 to 17, timer lists within their limit with counts the tick can
// add one to, view states known, the journal page within its lines; with the world's counts, also
// every id that restoring would apply (current room, each room's nodes and zoom stack, inventory
// items) names an existing object. Saved lists longer than the world's are fine: restoring passes
// over the extra elements.
Status check_save_data(const SaveData& data, std::optional<WorldCounts> world);

// A name that stays inside the game folder: relative, no ".." component, no NUL byte.
bool is_safe_asset_name(std::string_view name);

}  // namespace quorin
