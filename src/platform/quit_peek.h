// Looking for a quit request from code that cannot get back to the loop, such as a script that
// never returns.
#pragma once

#include "platform/platform.h"

namespace quorin {

// Pumps SDL's event sources and tells whether a quit waits: an SDL_QUIT (which SIGTERM and SIGINT
// become), the window's close, or an INPUT_QUIT already queued by the platform. Nothing is taken out
// of either queue, so every event still reaches the next pump_platform_events, in its order.
bool quit_pending(const Platform& platform);

}  // namespace quorin
