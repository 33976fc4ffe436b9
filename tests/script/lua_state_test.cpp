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

// A memory error that leaves nearly half the cap alive, or more: after the collection Lua's pause
// would start the next cycle past the cap, where it never starts, or so late that it cannot end
// before the cap. Garbage made afterwards is collected, however much of it there is.
TEST(LuaState, AfterAMemoryErrorTheCollectorRunsWithinTheCap) {
  constexpr size_t CAP = 8u << 20;
  const struct {
    const char* what;
    double kept_mib;
  } cases[] = {
      {"over half the cap alive", 4.5},
      {"under half the cap alive", 3.6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto state = LuaState::create(CAP);
    ASSERT_TRUE(state.ok()) << state.error().full();
    lua_State* L = state->get();
    ASSERT_EQ(luaL_dostring(L, R"(
      function keep(mib)
        KEPT = {}
        while collectgarbage('count') < mib * 1024 do KEPT[#KEPT + 1] = {1, 2, 3, 4} end
      end
      function bomb() local t = {} while true do t[#t + 1] = {1, 2, 3, 4} end end
      function churn() for i = 1, 400000 do local t = {1, 2, 3, 4, 5, 6, 7, 8} end churned = true end)"),
              0);
    lua_getglobal(L, "keep");
    lua_pushnumber(L, c.kept_mib);
    ASSERT_EQ(lua_pcall(L, 1, 0, 0), 0);

    testing::LogCapture log("warn");
    call_lua_function(L, "bomb");
    ASSERT_EQ(log.lines(), std::vector<std::string>{"ERROR quorin::script lua: bomb: memory error: not enough memory"});
    log.clear();
    call_lua_function(L, "churn");
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    lua_getglobal(L, "churned");
    EXPECT_TRUE(lua_toboolean(L, -1));
    lua_pop(L, 1);
  }
}

}  // namespace
}  // namespace quorin
