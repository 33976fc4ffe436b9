// The keyboard commands and the camera's quarter-turn steps.
#pragma once

#include <cstdint>

namespace quorin {

struct Engine;

// A key press outside a wait (KeyCode).
void handle_key(Engine& engine, uint8_t key);

// A camera step by a direction key (Left 80, Right 81, Up 82, Down 79), as the gamepad turns.
void turn_camera_by_key(Engine& engine, uint8_t key);

}  // namespace quorin
