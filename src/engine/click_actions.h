// Spot picking and the actions of a click.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorin {

struct Engine;

// qrOnClick: the click action of the bound spot.
void set_on_click(Engine& engine, int32_t kind, std::string_view arg, std::string_view sound);

// Picks what lies under the window pixel (x, y) and sets the pointer shape; with `click`, carries
// out the picked spot's action.
void handle_scene_pointer(Engine& engine, float x, float y, bool click);

}  // namespace quorin
