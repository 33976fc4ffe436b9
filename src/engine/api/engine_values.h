// Engine values and switches that scripts read and change by number: qrGet, qrSet, qrEnable and
// qrDisable. They need no device.
#pragma once

#include "engine/api/api_value.h"
#include "engine/state/game_state.h"

#include <cstdint>

namespace quorin {

// 1038 LANGUAGE, 2000 the current room's name, 2001 its current node's name (texts); 1017
// TXT_SPEED, 1018 the fade speed, 1029 HINTS as 1 or 0; anything else the number 0.
ApiValue get_value(const GameState& state, int32_t key);

// Writes the setting of `key` from `value` (texts for 1014, 1015, 1028, 1038; numbers otherwise).
// Unknown keys change nothing, silently.
void set_value(GameState& state, int32_t key, const ApiArg& value);

// Turns a switch on or off; 2003 is the bound spot's enabled flag. Unknown keys log at debug.
void set_enabled(GameState& state, int32_t key, bool on);

}  // namespace quorin
