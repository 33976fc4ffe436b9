// Moving the player between rooms, nodes, zooms and overlays, and loading pictures into slots.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorin {

struct Engine;

// qrSwitch, spot clicks, the menu, qrTerminate (kind 2002, "black"), Escape and the save restore.
void switch_view(Engine& engine, int32_t kind, std::string_view name);

// qrTextureUpdate: a node face or the zoom picture replaced while it is shown.
void update_texture(Engine& engine, int32_t index, std::string_view file, bool flag);

// qrFont: the font picture in slots 24 and 25.
void set_font(Engine& engine, std::string_view file);

// Points the bound room, node and zoom back at the player's position after a script function ran:
// current_room, its current node and the top of its zoom stack (0 when empty). Ids that are not
// valid leave their bind as it was.
void resolve_current_ids(Engine& engine);

}  // namespace quorin
