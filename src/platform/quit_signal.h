// Knowing of SIGTERM and SIGINT on any thread: SDL turns them into SDL_QUIT only when the main
// thread pumps its events, which a script that never lets go of that thread keeps from happening.
#pragma once

#include <cstdint>

namespace quorin {

// Puts a handler in front of the one SDL installed for SIGTERM and SIGINT that counts each signal
// and hands it on, so SDL still queues its quit. Nothing when no handler of SDL's is there (the
// signals then end the process by themselves) or when the counting one is already in front.
void count_quit_signals();

// SIGTERMs and SIGINTs counted so far in this process; safe from any thread.
uint64_t quit_signals_counted();

}  // namespace quorin
