// Ending a script that keeps running once the game is closing, so that a script caught in an endless
// loop can never keep the window from closing.
#pragma once

#include "base/error.h"

#include <chrono>
#include <memory>

#include <lua.hpp>

namespace quorin {

struct Engine;

// How often a script that runs looks for a quit: a look pumps SDL's events (tens of microseconds),
// so the looks cost a script well under a thousandth of its time, and a close is still answered
// before the player notices.
inline constexpr std::chrono::milliseconds QUIT_CHECK_PERIOD{100};

// Instructions that a script running when a quit comes may still run before it is ended: some
// tens of milliseconds, far more than any script that returns by itself needs.
inline constexpr int QUIT_GRACE_INSTRUCTIONS = 1 << 22;

// The grace's bound in time, for scripts whose every instruction is slow (building a long string,
// growing a table): the instruction count alone let such a loop run for minutes.
inline constexpr std::chrono::seconds QUIT_GRACE_TIME{1};

// Installs the quit watch on `L`: every QUIT_CHECK_PERIOD a thread arms a count hook that, at the
// script's next instruction, looks for a quit, taken by the engine (qrTerminate, a close seen by
// the loop) or still waiting in SDL's queue (the window's close, SIGTERM, SIGINT). The script then
// has QUIT_GRACE_INSTRUCTIONS, and at most QUIT_GRACE_TIME (looked at every QUIT_CHECK_PERIOD), to
// return by itself, so the loop takes a waiting quit after the input queued before it. A script
// still running after that is ended with the Lua error "the game is
// closing", the waiting quit taken as quit_on_request does; from there on every script instruction
// raises it, so a script that catches the error cannot go on. A loop inside a coroutine is not
// reached: Lua hooks each coroutine apart, and only the main one is known.
Status install_quit_watch(lua_State* L, const std::weak_ptr<Engine>& engine);

}  // namespace quorin
