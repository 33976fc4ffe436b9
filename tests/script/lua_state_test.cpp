#include "script/lua_state.h"

#include <gtest/gtest.h>

namespace quorin {
namespace {

TEST(LuaState, OpensEveryStandardLibrary) {
  auto state = LuaState::create();
  ASSERT_TRUE(state.ok()) << state.error().full();
  lua_State* L = state->get();
  for (const char* name : {"coroutine", "table", "io", "os", "string", "math", "debug", "package"}) {
    lua_getglobal(L, name);
    EXPECT_EQ(lua_type(L, -1), LUA_TTABLE) << name;
    lua_pop(L, 1);
  }
  lua_getglobal(L, "print");
  EXPECT_EQ(lua_type(L, -1), LUA_TFUNCTION);
  lua_pop(L, 1);
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST(LuaState, MovesOwnership) {
  auto state = LuaState::create();
  ASSERT_TRUE(state.ok());
  LuaState moved = std::move(state.value());
  EXPECT_EQ(state->get(), nullptr);
  EXPECT_NE(moved.get(), nullptr);
}

}  // namespace
}  // namespace quorin
