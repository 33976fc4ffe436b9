/*
 * Maps SDL events to InputRecords, appended in the order they arrive. dispatch_app_event is the
 * entry point: it sets gamepad events aside, answers SDL_QUIT itself and passes the rest to
 * on_window_event, which hands keys and buttons to their own helpers. Positions and sizes arrive
 * in window coordinates and leave in physical pixels, by way of the PixelScale that the caller
 * supplies. Events with no mapping produce nothing.
 */
#include "platform/event_translation.h"

#include "platform/key_code.h"

#include <cmath>

namespace quorin {
namespace {

uint32_t scaled_pixels(Sint32 coords, float scale) {
  // A negative size would wrap in the unsigned result, so it becomes 0.
  if (coords <= 0) return 0;
  // Rounds to the nearest pixel, halves upwards: 1001 coordinates at a scale of 1.5 are 1501.5 and
  // give 1502.
  return static_cast<uint32_t>(std::lround(static_cast<double>(coords) * scale));
}

void on_key(const SDL_KeyboardEvent& key, std::vector<InputRecord>& out) {
  // While a key is held SDL keeps sending key-downs with `repeat` set; only the first one passes.
  if (key.type == SDL_KEYDOWN && key.repeat != 0) return;
  const auto code = key_code_for_scancode(key.keysym.scancode);
  if (!code) return;
  out.push_back(InputRecord::make(key.type == SDL_KEYDOWN ? INPUT_KEY_DOWN : INPUT_KEY_UP, *code));
}

void on_button(const SDL_MouseButtonEvent& button, std::vector<InputRecord>& out) {
  uint8_t code;
  if (button.button == SDL_BUTTON_LEFT) {
    code = BUTTON_LEFT;
  } else if (button.button == SDL_BUTTON_RIGHT) {
    code = BUTTON_RIGHT;
  } else {
    // The middle and extra buttons have no code and are dropped, both press and release.
    return;
  }
  out.push_back(
      InputRecord::button(button.type == SDL_MOUSEBUTTONDOWN ? INPUT_PRESS : INPUT_RELEASE, code, button.clicks));
}

}  // namespace

PixelScale pixel_scale(int coord_width, int coord_height, int pixel_width, int pixel_height) {
  PixelScale scale;
  // Each axis is worked out by itself: 1280 coordinates over 2560 pixels give 2, and an axis with
  // a zero on either side stays at 1.
  if (coord_width > 0 && pixel_width > 0) scale.x = static_cast<float>(pixel_width) / static_cast<float>(coord_width);
  if (coord_height > 0 && pixel_height > 0) {
    scale.y = static_cast<float>(pixel_height) / static_cast<float>(coord_height);
  }
  return scale;
}

void on_window_event(const SDL_Event& event, PixelScale scale, std::vector<InputRecord>& out) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      // SIZE_CHANGED comes with every change, RESIZED only with some: taking both would double them.
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        out.push_back(InputRecord::resize(scaled_pixels(event.window.data1, scale.x),
                                          scaled_pixels(event.window.data2, scale.y)));
      } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        out.push_back(InputRecord::make(INPUT_QUIT));
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      on_key(event.key, out);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      on_button(event.button, out);
      break;
    case SDL_MOUSEMOTION:
      // Scaled but not rounded, so the pointer can lie between two pixels.
      out.push_back(InputRecord::make(INPUT_CURSOR, 0, static_cast<float>(event.motion.x) * scale.x,
                                      static_cast<float>(event.motion.y) * scale.y));
      break;
    default:
      break;
  }
}

bool is_gamepad_event(const SDL_Event& event) {
  // Joystick events start at 0x600 and controller events at 0x650; touch begins at 0x700.
  return event.type >= SDL_JOYAXISMOTION && event.type < SDL_FINGERDOWN;
}

bool is_player_input_event(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTEDITING:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      return true;
    default:
      return is_gamepad_event(event);
  }
}

void dispatch_app_event(const SDL_Event& event, PixelScale scale, std::vector<InputRecord>& out,
                        std::vector<SDL_Event>& gamepad_events) {
  // Tested first and returned from, so a gamepad event never adds a record here.
  if (is_gamepad_event(event)) {
    gamepad_events.push_back(event);
    return;
  }
  if (event.type == SDL_QUIT) {
    out.push_back(InputRecord::make(INPUT_QUIT));
    return;
  }
  on_window_event(event, scale, out);
  // One motion event gives two records, INPUT_CURSOR from on_window_event and then INPUT_MOTION.
  // The movement is left unscaled because it counts device steps, not window pixels.
  if (event.type == SDL_MOUSEMOTION) {
    out.push_back(InputRecord::make(INPUT_MOTION, 0, static_cast<float>(event.motion.xrel),
                                    static_cast<float>(event.motion.yrel)));
  }
}

}  // namespace quorin
