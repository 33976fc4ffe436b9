// Moving the player between rooms, nodes, zooms and overlays, and loading pictures into slots.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorin {

struct Engine;

// Kinds 2000 room, 2001 node, 2002 zoom, 2004 overlay (by name), 32 out of the innermost zoom, 33
// out of every zoom (name ignored). Loads the new view's pictures, starts a full cross-fade from the
// old one and plays the view's sound; a room switch then calls the room's entry function. Failures
// are logged and change nothing.
void switch_view(Engine& engine, int32_t kind, std::string_view name);

// qrSwitch. A switch of the game's view (room, node, zoom, out of a zoom) asked for during the
// engine's pass through black waits for run_switches_after_pass, so that the pass undoes only its
// own black zoom; other switches are made at once.
void script_switch(Engine& engine, int32_t kind, std::string_view name);

// Makes the switches that waited for the pass, in the order asked. Called once the pass's owner has
// put its own view back (the menu up, or the game continued).
void run_switches_after_pass(Engine& engine);

// The all-black zoom that qrInit defines for the engine's own hand-overs.
inline constexpr std::string_view BLACK_ZOOM = "black";

// Switches to the black zoom.
void switch_to_black(Engine& engine);

// The black zoom for `seconds` of the loop's wait (none before the loop runs), then out of it again:
// the engine's own hand-over, during which choice lists wait.
void pass_through_black(Engine& engine, double seconds);

// qrTextureUpdate: index 1..6 a face of the bound node, 2002 the bound zoom, 2004 the bound overlay.
// With `reload` the picture (and its mask) is loaded again behind a cross-fade; without, only the
// names change.
void update_texture(Engine& engine, int32_t index, std::string_view file, bool reload);

// qrFont: the font picture in slot 24; the name is kept for saves.
void set_font(Engine& engine, std::string_view file);

// Points the bound room, node and zoom back at the player's position after a script function ran:
// current_room, its current node and the top of its zoom stack (0 when empty). Ids that are not
// valid leave their bind as it was.
void resolve_current_ids(Engine& engine);

}  // namespace quorin
