// Ownership of the one Lua 5.1 interpreter state.
#pragma once

#include "base/error.h"

#include <lua.hpp>

namespace quorin {

// Owns a lua_State with every standard library open (base and coroutine, table, io, os, string,
// math, debug, package); closes it on destruction.
class LuaState {
 public:
  // Fails when the state cannot be allocated or a library fails to open.
  static Result<LuaState> create();

  LuaState(LuaState&& other) noexcept : state_(other.state_) { other.state_ = nullptr; }
  LuaState& operator=(LuaState&& other) noexcept;
  LuaState(const LuaState&) = delete;
  LuaState& operator=(const LuaState&) = delete;
  ~LuaState();

  lua_State* get() const { return state_; }

 private:
  explicit LuaState(lua_State* state) : state_(state) {}
  lua_State* state_ = nullptr;
};

}  // namespace quorin
