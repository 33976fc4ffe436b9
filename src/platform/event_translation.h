// SDL events to InputRecords. Pure: no window or display is needed, so every mapping is testable
// from hand-made events.
#pragma once

#include "platform/input_record.h"

#include <SDL_events.h>

#include <vector>

namespace quorin {

// Physical pixels per window coordinate; 1 except on high-DPI desktops that scale windows.
struct PixelScale {
  float x = 1.0f;
  float y = 1.0f;
};

// The scale from a window's size in coordinates and in pixels. A zero-size (minimised) window
// keeps the neutral scale instead of dividing by zero.
PixelScale pixel_scale(int coord_width, int coord_height, int pixel_width, int pixel_height);

// Window, keyboard and mouse-button events, and the pointer position of a motion event.
void on_window_event(const SDL_Event& event, PixelScale scale, std::vector<InputRecord>& out);

// Joystick and game-controller events belong to the gamepad layer, not to this queue.
bool is_gamepad_event(const SDL_Event& event);

// What a person does with the mouse, the keyboard or a gamepad, as opposed to what the window system
// reports of the window itself (size, close, quit).
bool is_player_input_event(const SDL_Event& event);

// Routes one event: gamepad events are kept aside in `gamepad_events` for the gamepad poll, a mouse
// motion also yields its raw movement, a quit request (e.g. SIGTERM) yields INPUT_QUIT, the rest goes
// to on_window_event.
void dispatch_app_event(const SDL_Event& event, PixelScale scale, std::vector<InputRecord>& out,
                        std::vector<SDL_Event>& gamepad_events);

}  // namespace quorin
