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

// How long after the grace the last resort waits for what no hook reaches (a finalizer, during
// which Lua calls no hook, or a C function that never returns) before it ends the process: enough
// for a main thread that a loaded machine leaves unscheduled a while to finish a quit itself.
inline constexpr std::chrono::seconds LAST_RESORT_DELAY{4};

// Installs the quit watch on `L`: every QUIT_CHECK_PERIOD a thread arms a count hook on the Lua
// thread that runs (the main one, or the coroutine that coroutine.resume or a coroutine.wrap
// function runs now, as those functions report), which at that thread's next instruction looks for
// a quit, taken by the engine (qrTerminate, a close seen by the loop) or still waiting in SDL's
// queue (the window's close, SIGTERM, SIGINT). The script then has QUIT_GRACE_INSTRUCTIONS, and at
// most QUIT_GRACE_TIME, to return by itself, so the loop takes a waiting quit after the input queued
// before it. A script still running after that is ended with the Lua error "the game is closing",
// the waiting quit taken as quit_on_request does; from there on every instruction of every thread
// that runs raises it, so neither a script that catches the error nor its coroutines can go on.
// Each look keeps a copy of the settings for the last resort (arm_last_resort).
Status install_quit_watch(lua_State* L, const std::weak_ptr<Engine>& engine);

// For the program's own run, before its scripts start: once a quit is known (SIGTERM or SIGINT, or a
// quit the hook saw) and the scripts have not ended within QUIT_GRACE_TIME + LAST_RESORT_DELAY,
// whatever holds the main thread is out of the hook's reach. The watch's thread then logs an error,
// writes the settings that the last look kept (unless the engine took the quit and wrote them
// itself, or the run never writes them) and ends the process with exit code 0: the quit that was
// asked for is done, and nothing beyond what the stuck script held is lost.
void arm_last_resort(Engine& engine);

// Once the scripts have returned: waits for the saves in flight, then gives whatever the closing
// state's finalizers run the same bound before the process is ended (settings untouched: the quit
// that ended the scripts has written them).
void scripts_ended(Engine& engine);

}  // namespace quorin
