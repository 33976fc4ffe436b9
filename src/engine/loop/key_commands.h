// The keyboard commands: camera steps, option keys, quick save and load, and Escape.
#pragma once

#include "platform/key_code.h"

#include <cstdint>

namespace quorin {

struct Engine;
struct GameState;

// A key press outside a wait. Neither qrLock nor the view stops it, except for F5 and Escape.
void handle_key(Engine& engine, KeyCode key);

// F1, F2, F9, F10, F12 and L: the setting changes and, where it has one, its feedback line shows.
// False for every other key. The settings file is written only when the game ends.
bool option_key(GameState& state, KeyCode key);

// The next camera or text speed of the F9/F10 cycle: 50 -> 75 -> 25 -> 50, any other value -> 50.
int32_t next_speed(int32_t speed);

}  // namespace quorin
