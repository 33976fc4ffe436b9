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

// Loads a picture into a texture slot; a picture that cannot be loaded leaves the slot empty.
void load_texture(Engine& engine, uint32_t slot, std::string_view file);

}  // namespace quorin
