// The option actions shared by their keys and the options page: each steps one setting and, where
// it has one, shows its feedback line. The settings file is written only when the game ends.
#pragma once

#include "engine/state/game_state.h"
#include "engine/state/key_table.h"

#include <cstdint>

namespace quorin {

// HINTS, SURROUND, CAMERA_SPEED, TEXT_SPEED, GAMMA and LOG; false for every other action.
bool option_action(GameState& state, KeyAction action);

// The next camera or text speed of the cycle: 50 -> 75 -> 25 -> 50, any other value -> 50.
int32_t next_speed(int32_t speed);

}  // namespace quorin
