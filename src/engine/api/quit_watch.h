// Ending a script that keeps running once the game is closing, so that a script caught in an endless
// loop can never keep the window from closing.
#pragma once

#include "base/error.h"

#include <memory>

#include <lua.hpp>

namespace quorin {

struct Engine;

// Instructions between two looks for a quit: some tens of milliseconds of script. A look pumps
// SDL's events (tens of microseconds), so the checks cost well under a thousandth of a script's
// time, and a close is still answered before the player notices.
inline constexpr int QUIT_CHECK_INSTRUCTIONS = 1 << 22;

// Installs a count hook on `L`, inherited by the coroutines made after it. Every
// QUIT_CHECK_INSTRUCTIONS instructions it looks for a quit that the engine has not seen yet (the
// window's close, SIGTERM, SIGINT) and takes it as quit_on_request does. Then the running script is
// ended with the Lua error "the game is closing", and from there on every script instruction raises
// it, so a script that catches the error cannot go on. A quit the engine already took (qrTerminate,
// the loop's own pump) leaves the running script one more check interval to return by itself.
Status install_quit_watch(lua_State* L, const std::weak_ptr<Engine>& engine);

}  // namespace quorin
