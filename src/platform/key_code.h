// Physical key positions, independent of the keyboard layout and of modifiers. Keyboard, gamepad
// and scripted input all speak these codes.
#pragma once

#include <SDL_scancode.h>

#include <cstdint>
#include <optional>

namespace quorin {

using KeyCode = uint8_t;

inline constexpr KeyCode KEY_A = 19;  // A..Z are 19..44 in alphabetical order
inline constexpr KeyCode KEY_Z = 44;
inline constexpr KeyCode KEY_SPACE = 62;
inline constexpr KeyCode KEY_TAB = 63;
inline constexpr KeyCode KEY_DOWN = 79;
inline constexpr KeyCode KEY_LEFT = 80;
inline constexpr KeyCode KEY_RIGHT = 81;
inline constexpr KeyCode KEY_UP = 82;
inline constexpr KeyCode KEY_NUMPAD_0 = 84;  // numeric keypad 0..9 are 84..93
inline constexpr KeyCode KEY_ESCAPE = 114;
inline constexpr KeyCode KEY_F1 = 159;  // F1..F12 are 159..170

// `letter` is 'A'..'Z'.
constexpr KeyCode letter_key(char letter) { return static_cast<KeyCode>(KEY_A + (letter - 'A')); }
// `digit` is 0..9.
constexpr KeyCode numpad_key(int digit) { return static_cast<KeyCode>(KEY_NUMPAD_0 + digit); }
// `n` is 1..12.
constexpr KeyCode function_key(int n) { return static_cast<KeyCode>(KEY_F1 + n - 1); }

// The code of a physical key, or none for keys the engine has no use for.
std::optional<KeyCode> key_code_for_scancode(SDL_Scancode scancode);

}  // namespace quorin
