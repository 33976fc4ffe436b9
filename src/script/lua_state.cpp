#include "script/lua_state.h"

namespace quorin {
namespace {

int open_libraries(lua_State* L) {
  luaL_openlibs(L);
  return 0;
}

}  // namespace

Result<LuaState> LuaState::create() {
  lua_State* L = luaL_newstate();
  if (L == nullptr) return Error("lua: cannot create the interpreter state");
  LuaState state(L);
  // Opening the libraries allocates and may raise: run it protected.
  if (lua_cpcall(L, open_libraries, nullptr) != 0) {
    const char* message = lua_tostring(L, -1);
    return Error("lua: cannot open the standard libraries").with_cause(message != nullptr ? message : "unknown error");
  }
  lua_settop(L, 0);
  return state;
}

LuaState& LuaState::operator=(LuaState&& other) noexcept {
  if (this != &other) {
    if (state_ != nullptr) lua_close(state_);
    state_ = other.state_;
    other.state_ = nullptr;
  }
  return *this;
}

LuaState::~LuaState() {
  if (state_ != nullptr) lua_close(state_);
}

}  // namespace quorin
