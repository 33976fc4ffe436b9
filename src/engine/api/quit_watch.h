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

// Instructions that a script still running when the engine took a quit may run before it is ended:
// some tens of milliseconds, far more than any script that returns by itself needs.
inline constexpr int QUIT_GRACE_INSTRUCTIONS = 1 << 22;

// Installs the quit watch on `L`: every QUIT_CHECK_PERIOD a thread arms a count hook that, at the
// script's next instruction, looks for a quit that the engine has not seen yet (the window's close,
// SIGTERM, SIGINT) and takes it as quit_on_request does. Then the running script is ended with the
// Lua error "the game is closing", and from there on every script instruction raises it, so a
// script that catches the error cannot go on. A quit the engine already took (qrTerminate, the
// loop's own pump) leaves the running script QUIT_GRACE_INSTRUCTIONS to return by itself. A loop
// inside a coroutine is not reached: Lua hooks each coroutine apart, and only the main one is known.
Status install_quit_watch(lua_State* L, const std::weak_ptr<Engine>& engine);

}  // namespace quorin
