// The one key table: what a key does in the main loop, during a wait, and on the options page.
#pragma once

#include "options/port_options.h"
#include "platform/key_code.h"

#include <cstdint>

namespace quorin {

enum class KeyAction : uint8_t {
  NONE,
  TURN_LEFT,
  TURN_RIGHT,
  LOOK_UP,
  LOOK_DOWN,
  LOOK_LEVEL,
  HOLD_OUTLINES,
  HOLD_HISTORY,
  HINTS,
  SURROUND,
  CAMERA_SPEED,
  TEXT_SPEED,
  GAMMA,
  LOG,
  QUICK_SAVE,
  QUICK_LOAD,
  FULLSCREEN,
  BACK,
  SKIP,
};

// The port option KEYS: the modern layout, or the ORIGINAL one with its quirks (Up turns right,
// Right looks up) kept because players of the ORIGINAL key layout expect them.
enum class KeyLayout : uint8_t { MODERN, ORIGINAL };

KeyLayout key_layout(const PortOptions& po);

// The camera action of a key in one layout; NONE for a key that does not move the camera there.
KeyAction camera_key_action(KeyCode key, KeyLayout layout);

// A key outside a wait: Tab and H hold while their options are on; then the camera keys of the
// layout (the modern one also takes Numpad 1, the one key left over from the ORIGINAL table); then
// the commands F1, F2, F5, F7, F9..F12, L and Escape (BACK).
KeyAction key_action(KeyCode key, const PortOptions& po);

// A key during a wait: the same held keys, SKIP for Escape (and Space with CLICK_SKIP), else NONE.
KeyAction wait_key_action(KeyCode key, const PortOptions& po);

// A gamepad turn, direction 0..3: left, right, up, down.
KeyAction pad_turn_action(uint8_t direction);

}  // namespace quorin
