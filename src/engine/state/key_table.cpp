/*
 * Keys are turned into actions by searching small constant tables, with the held keys tested first
 * because they depend on the player's options. Outside a wait the search goes on through the
 * camera tables to the commands, and the first action other than NONE wins. During a wait the
 * tables are not consulted at all. Nothing here keeps state, so a changed option counts from the
 * next key.
 */
#include "engine/state/key_table.h"

#include <array>
#include <span>

namespace quorin {
namespace {

struct KeyBinding {
  KeyCode key;
  KeyAction action;
};

using enum KeyAction;

constexpr KeyCode KEY_D = letter_key('D'), KEY_H = letter_key('H'), KEY_L = letter_key('L'), KEY_S = letter_key('S'),
                  KEY_W = letter_key('W');

constexpr std::array<KeyBinding, 14> MODERN_CAMERA_KEYS = {{
    {KEY_A, TURN_LEFT},
    {KEY_LEFT, TURN_LEFT},
    {numpad_key(4), TURN_LEFT},
    {KEY_D, TURN_RIGHT},
    {KEY_RIGHT, TURN_RIGHT},
    {numpad_key(6), TURN_RIGHT},
    {KEY_S, LOOK_DOWN},
    {KEY_DOWN, LOOK_DOWN},
    {numpad_key(2), LOOK_DOWN},
    {KEY_W, LOOK_UP},
    {KEY_UP, LOOK_UP},
    {numpad_key(8), LOOK_UP},
    {KEY_SPACE, LOOK_LEVEL},
    {numpad_key(5), LOOK_LEVEL},
}};

// Numpad 4 turns right here but left in the modern table, so the order in which the two tables are
// searched decides what it does.
constexpr std::array<KeyBinding, 12> ORIGINAL_CAMERA_KEYS = {{
    {KEY_A, TURN_LEFT},
    {KEY_LEFT, TURN_LEFT},
    {numpad_key(1), TURN_LEFT},
    {KEY_D, TURN_RIGHT},
    {KEY_UP, TURN_RIGHT},
    {numpad_key(4), TURN_RIGHT},
    {KEY_W, LOOK_UP},
    {KEY_RIGHT, LOOK_UP},
    {KEY_S, LOOK_DOWN},
    {KEY_DOWN, LOOK_DOWN},
    {KEY_SPACE, LOOK_LEVEL},
    {numpad_key(5), LOOK_LEVEL},
}};

constexpr std::array<KeyBinding, 10> COMMAND_KEYS = {{
    {function_key(1), HINTS},
    {function_key(2), SURROUND},
    {function_key(5), QUICK_SAVE},
    {function_key(7), QUICK_LOAD},
    {function_key(9), CAMERA_SPEED},
    {function_key(10), TEXT_SPEED},
    {function_key(11), FULLSCREEN},
    {function_key(12), GAMMA},
    {KEY_L, LOG},
    {KEY_ESCAPE, BACK},
}};

// Indexed by the gamepad's direction number, so the order of the entries must not change.
constexpr std::array<KeyAction, 4> PAD_TURNS = {TURN_LEFT, TURN_RIGHT, LOOK_UP, LOOK_DOWN};

// The first matching row wins, so a second row for the same key in one table would never be
// reached.
KeyAction find(std::span<const KeyBinding> table, KeyCode key) {
  for (const KeyBinding& binding : table) {
    if (binding.key == key) return binding.action;
  }
  return NONE;
}

// With its option off a held key gives NONE, which lets the caller go on to its other meanings.
KeyAction hold_action(KeyCode key, const PortOptions& po) {
  if (key == KEY_TAB && po.HOTSPOT_KEY) return HOLD_OUTLINES;
  if (key == KEY_H && po.HISTORY) return HOLD_HISTORY;
  return NONE;
}

}  // namespace

KeyLayout key_layout(const PortOptions& po) { return po.KEYS ? KeyLayout::MODERN : KeyLayout::ORIGINAL; }

KeyAction camera_key_action(KeyCode key, KeyLayout layout) {
  return find(layout == KeyLayout::MODERN ? std::span<const KeyBinding>(MODERN_CAMERA_KEYS)
                                          : std::span<const KeyBinding>(ORIGINAL_CAMERA_KEYS),
              key);
}

// The modern layout falls through to the ORIGINAL table: Numpad 4 stops at the modern TURN_LEFT,
// while Numpad 1 misses there and gets TURN_LEFT from the second search. In the ORIGINAL layout
// the modern table is skipped, so Numpad 6 ends as NONE.
KeyAction key_action(KeyCode key, const PortOptions& po) {
  if (const KeyAction held = hold_action(key, po); held != NONE) return held;
  if (key_layout(po) == KeyLayout::MODERN) {
    if (const KeyAction camera = camera_key_action(key, KeyLayout::MODERN); camera != NONE) return camera;
  }
  if (const KeyAction camera = camera_key_action(key, KeyLayout::ORIGINAL); camera != NONE) return camera;
  return find(COMMAND_KEYS, key);
}

KeyAction wait_key_action(KeyCode key, const PortOptions& po) {
  if (const KeyAction held = hold_action(key, po); held != NONE) return held;
  if (key == KEY_ESCAPE || (key == KEY_SPACE && po.CLICK_SKIP)) return SKIP;
  return NONE;
}

// The mask keeps the index within the four entries: 3 gives LOOK_DOWN, and 4 wraps round to
// TURN_LEFT.
KeyAction pad_turn_action(uint8_t direction) { return PAD_TURNS[direction & 3]; }

}  // namespace quorin
