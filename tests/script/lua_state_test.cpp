#include "script/lua_state.h"

#include "script/lua_call.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// A script that grows without end meets Lua's own memory error at the cap; the error is logged and
// the next script has room again.
TEST(LuaState, MemoryPastTheCapIsRefusedAndTheStateGoesOn) {
  constexpr size_t CAP = 8u << 20;
  const struct {
    const char* what;
    const char* bomb;
  } bombs[] = {
      {"table grown without end", "function bomb() local t = {} while true do t[#t + 1] = #t end end"},
      {"string doubled in a loop", "function bomb() local s = 'x' while true do s = s .. s end end"},
      // Small blocks fill the budget to its last bytes.
      {"strings kept in a table",
       "function bomb() local t = {} for i = 1, 1e9 do t[i] = string.rep('x', 100) .. i end end"},
  };
  for (const auto& c : bombs) {
    SCOPED_TRACE(c.what);
    auto state = LuaState::create(CAP);
    ASSERT_TRUE(state.ok()) << state.error().full();
    lua_State* L = state->get();
    ASSERT_EQ(luaL_dostring(L, c.bomb), 0);
    ASSERT_EQ(luaL_dostring(L, "function after() kept = string.rep('y', 1e6) end"), 0);

    testing::LogCapture log("warn");
    call_lua_function(L, "bomb");
    EXPECT_LE(state->memory_used(), CAP);
    call_lua_function(L, "after");
    EXPECT_EQ(log.lines(), std::vector<std::string>{"ERROR quorin::script lua: bomb: memory error: not enough memory"});
    lua_getglobal(L, "kept");
    EXPECT_EQ(lua_objlen(L, -1), 1000000u);
    lua_pop(L, 1);
  }
}

}  // namespace
}  // namespace quorin
