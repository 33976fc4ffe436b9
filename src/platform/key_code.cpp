/*
 * Translates SDL scancodes to the engine's KeyCodes, by offset for the runs of letters, function
 * keys and keypad digits and one by one for the rest.
 */
#include "platform/key_code.h"

namespace quorin {

std::optional<KeyCode> key_code_for_scancode(SDL_Scancode sc) {
  // Works because both sides number the letters without gaps: SDL_SCANCODE_C is 2 past A and gives
  // 19 + 2 = 21.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return static_cast<KeyCode>(KEY_A + (sc - SDL_SCANCODE_A));
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return static_cast<KeyCode>(KEY_F1 + (sc - SDL_SCANCODE_F1));
  // SDL lists the keypad as 1..9 then 0.
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return numpad_key(1 + (sc - SDL_SCANCODE_KP_1));
  switch (sc) {
    case SDL_SCANCODE_KP_0:
      return KEY_NUMPAD_0;
    case SDL_SCANCODE_SPACE:
      return KEY_SPACE;
    case SDL_SCANCODE_TAB:
      return KEY_TAB;
    case SDL_SCANCODE_DOWN:
      return KEY_DOWN;
    case SDL_SCANCODE_LEFT:
      return KEY_LEFT;
    case SDL_SCANCODE_RIGHT:
      return KEY_RIGHT;
    case SDL_SCANCODE_UP:
      return KEY_UP;
    case SDL_SCANCODE_ESCAPE:
      return KEY_ESCAPE;
    default:
      // on_key drops both the press and the release of such a key.
      return std::nullopt;
  }
}

}  // namespace quorin
