// SIGTERM and SIGINT are counted for threads that cannot pump events, and still reach SDL's queue.
#include "platform/quit_signal.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>

namespace quorin {
namespace {

TEST(QuitSignal, EachSignalIsCountedAndStillBecomesSdlsQuit) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  for (const int signal_number : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal_number);
    // Again each time: SDL's handler puts itself back in front once it has run.
    count_quit_signals();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    const uint64_t before = quit_signals_counted();
    ASSERT_EQ(std::raise(signal_number), 0);
    EXPECT_EQ(quit_signals_counted(), before + 1);
    SDL_PumpEvents();
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT), 1);
  }
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace quorin
