/*
 * Builds the WM_DELETE_WINDOW client message and sends it over SDL's own X connection, so that it
 * comes back through SDL's event queue as a close request.
 */
#include "x11_close.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace quorin::testing {

bool send_wm_close(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL fills the structure only if the caller has set the version first.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = info.info.x11.window;
  close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, info.info.x11.window, False, NoEventMask, &close);
  // XSendEvent only places the request in Xlib's output buffer; the flush sends it at once.
  XFlush(display);
  return true;
}

}  // namespace quorin::testing
