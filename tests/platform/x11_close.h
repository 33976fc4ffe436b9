// Sends a window what an X11 window manager sends when its close button is clicked. Kept apart
// because Xlib's macros (None, Status, ...) clash with GoogleTest.
#pragma once

#include <SDL.h>

namespace quorin::testing {

// False when the window is not an X11 window.
bool send_wm_close(SDL_Window* window);

}  // namespace quorin::testing
