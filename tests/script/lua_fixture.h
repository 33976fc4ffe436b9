// A fresh Lua state per test, and evaluation of Lua expressions into stack values.
#pragma once

#include "script/lua_state.h"

#include <gtest/gtest.h>

#include <string>

namespace quorin {

class LuaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto created = LuaState::create();
    ASSERT_TRUE(created.ok()) << created.error().full();
    state_ = std::make_unique<LuaState>(std::move(created.value()));
    L = state_->get();
  }

  // Runs Lua source; fails the test on an error. Leaves the stack as it was.
  void run(const std::string& source) {
    const int top = lua_gettop(L);
    if (luaL_dostring(L, source.c_str()) != 0) ADD_FAILURE() << lua_tostring(L, -1);
    lua_settop(L, top);
  }

  // Replaces the stack with the value of one Lua expression.
  void set_argument(const std::string& expression) {
    lua_settop(L, 0);
    if (luaL_dostring(L, ("return " + expression).c_str()) != 0) {
      ADD_FAILURE() << lua_tostring(L, -1);
      lua_settop(L, 0);
      lua_pushnil(L);
    }
    lua_settop(L, 1);
  }

  std::unique_ptr<LuaState> state_;
  lua_State* L = nullptr;
};

}  // namespace quorin
