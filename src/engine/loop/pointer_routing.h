// Pointer events to whatever owns the screen: inventory, menu, prompt, journal or the scene.
#pragma once

#include <cstdint>

namespace quorin {

struct Engine;

inline constexpr uint8_t POINTER_MOVE = 0;  // button of a move, and the action of one
inline constexpr uint8_t POINTER_LEFT = 1;
inline constexpr uint8_t POINTER_RIGHT = 2;
inline constexpr uint8_t POINTER_PRESS = 1;
inline constexpr uint8_t POINTER_RELEASE = 2;

// One pointer event at cursor_pos.
void route_mouse(Engine& engine, uint8_t button, uint8_t action);

}  // namespace quorin
