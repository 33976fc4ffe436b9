/*
 * Looks for a waiting quit in the platform's own records first, and only then pumps SDL and peeks
 * at its quit and window events. Peeking copies events without removing them.
 */
#include "platform/quit_peek.h"

#include <algorithm>
#include <vector>

namespace quorin {
namespace {

bool window_close_queued() {
  // A null buffer makes SDL_PeepEvents only count the matches, which sizes the vector for the
  // copying call below.
  const int count = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
  if (count <= 0) return false;
  std::vector<SDL_Event> events(static_cast<size_t>(count));
  const int got = SDL_PeepEvents(events.data(), count, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
  // Only the first `got` elements were filled, and a negative error result must not move the end
  // before the beginning.
  return std::any_of(events.begin(), events.begin() + std::max(got, 0),
                     [](const SDL_Event& e) { return e.window.event == SDL_WINDOWEVENT_CLOSE; });
}

}  // namespace

bool quit_pending(const Platform& platform) {
  if (std::any_of(platform.queue.begin(), platform.queue.end(),
                  [](const InputRecord& r) { return r.kind == INPUT_QUIT; })) {
    return true;
  }
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return false;
  // SDL turns a pending SIGTERM or SIGINT into SDL_QUIT only while pumping.
  SDL_PumpEvents();
  if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) return true;
  return window_close_queued();
}

}  // namespace quorin
