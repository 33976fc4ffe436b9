// coroutine.resume and coroutine.wrap that say which Lua thread runs. Lua keeps a hook for each
// thread apart, so a watch that arms only the thread it knows never reaches a loop inside a
// coroutine; these tell it of every switch.
#pragma once

#include <lua.hpp>

namespace quorin {

class ThreadSwitches {
 public:
  // `co` is about to run, resumed by the thread that runs now.
  virtual void resuming(lua_State* co) = 0;
  // `resumer` runs again: the coroutine it resumed yielded, returned or failed.
  virtual void resumed(lua_State* resumer) = 0;

 protected:
  ~ThreadSwitches() = default;
};

// Replaces coroutine.resume and coroutine.wrap with functions that behave as Lua's own and report
// each switch to the ThreadSwitches pointer held by the full userdata at `slot`; once that pointer
// is null they report nothing. Runs unprotected: call it inside lua_cpcall.
void watch_coroutines(lua_State* L, int slot);

}  // namespace quorin
