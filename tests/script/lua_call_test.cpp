/*
 * Checks calls from C++ to global Lua functions by name. A test defines functions in Lua, calls
 * them through call_lua_function or call_lua_function_for_string, then looks at Lua globals, the
 * returned text and the captured log, which is where the reason for a failure appears. The LuaCall
 * fixture also checks that the stack is left as it was. The last two tests build their own states
 * with limited memory and check that a memory error is logged and the state stays usable.
 */
#include "script/lua_call.h"

#include "lua_fixture.h"
#include "support/log_capture.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace quorin {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

class LuaCall : public LuaTest {
 protected:
  void SetUp() override {
    LuaTest::SetUp();
    // A value below the call must survive it, and the height must not change.
    lua_pushliteral(L, "sentinel");
  }
  // Does the stack check for every test of this class, so a call that leaves a result behind fails
  // even where the test looks only at the log.
  void TearDown() override {
    ASSERT_EQ(lua_gettop(L), 1);
    EXPECT_STREQ(lua_tostring(L, 1), "sentinel");
  }

  // The comparison comes before the pop because the text belongs to Lua and is only sure to live
  // while its value is on the stack. A missing global gives null and so false.
  bool global_is(const char* name, const char* value) {
    lua_getglobal(L, name);
    const char* s = lua_tostring(L, -1);
    const bool same = s != nullptr && std::string(s) == value;
    lua_pop(L, 1);
    return same;
  }

  testing::LogCapture log_{"trace"};
};

TEST_F(LuaCall, CallsTheGlobalFunction) {
  run("function enter() entered = 'yes' return 1, 2, 3 end");
  call_lua_function(L, "enter");
  EXPECT_TRUE(global_is("entered", "yes"));
  EXPECT_EQ(log_.lines(), std::vector<std::string>{"DEBUG quorin::script lua: enter()"});
}

TEST_F(LuaCall, NamesAreLatin1OnTheScriptSide) {
  run("_G['caf\\233'] = function() hit = 'yes' end");
  // The UTF-8 name must become the single byte 233 before the lookup.
  call_lua_function(L, "caf\xC3\xA9");
  EXPECT_TRUE(global_is("hit", "yes"));
}

TEST_F(LuaCall, EmptyNameDoesNothing) {
  // The function really exists, so a missing global cannot be the reason that nothing runs.
  run("_G[''] = function() hit = 'yes' end");
  call_lua_function(L, "");
  EXPECT_FALSE(global_is("hit", "yes"));
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(LuaCall, NoFunctionIsAWarning) {
  run("number = 5; tbl = {}");
  // Lua asks __index only for absent keys: number and tbl are found directly, missing gets nil,
  // and raising makes the lookup itself fail. All four must end in the same warning.
  run("setmetatable(_G, {__index = function(t, k) if k == 'raising' then error('no such global') end end})");
  for (const char* name : {"missing", "number", "tbl", "raising"}) {
    log_.clear();
    call_lua_function(L, name);
    EXPECT_EQ(log_.lines(),
              std::vector<std::string>{std::string("WARN quorin::script lua: no function '") + name + "'"});
    EXPECT_EQ(call_lua_function_for_string(L, name), std::nullopt);
  }
}

TEST_F(LuaCall, GlobalsIndexMetamethodTakesPart) {
  run("setmetatable(_G, {__index = function(t, k) return function() hit = k end end})");
  call_lua_function(L, "virtual");
  EXPECT_TRUE(global_is("hit", "virtual"));
}

TEST_F(LuaCall, RaisingFunctionLogsOneErrorWithTraceback) {
  // A script's own debug.traceback must not be used.
  run("debug.traceback = function() return 'hijacked' end");
  run("function bad()\n  error('oops')\nend");
  call_lua_function(L, "bad");
  const auto lines = log_.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "DEBUG quorin::script lua: bad()");
  EXPECT_THAT(lines[1],
              StartsWith("ERROR quorin::script lua: bad: runtime error: [string \"function bad()...\"]:2: oops\n"
                         "stack traceback:\n"
                         "\t[C]: in function 'error'\n"
                         "\t[string \"function bad()...\"]:2: in function <[string \"function bad()...\"]:1>"));
  EXPECT_THAT(lines[1], Not(HasSubstr("hijacked")));
}

TEST_F(LuaCall, ErrorValuesThatAreNotStrings) {
  run("function with_table() error({}) end");
  run("function with_tostring() error(setmetatable({}, {__tostring = function() return 'custom' end})) end");
  // Level 0 keeps Lua from adding a source position in front of the message.
  run("function with_number() error(42, 0) end");
  run("function with_latin1() error('caf\\233', 0) end");
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"with_table", "runtime error: (error object is a table value)\nstack traceback:"},
      {"with_tostring", "runtime error: custom\nstack traceback:"},
      {"with_number", "runtime error: 42\nstack traceback:"},
      {"with_latin1", "runtime error: caf\xC3\xA9\nstack traceback:"},
  };
  for (const auto& c : cases) {
    log_.clear();
    call_lua_function(L, c.name);
    EXPECT_TRUE(log_.contains_fragment(std::string("ERROR quorin::script lua: ") + c.name + ": " + c.text)) << c.name;
  }
}

TEST_F(LuaCall, DeepTracebacksAreShortened) {
  // deep(n - 1) is not a tail call, so all 101 levels, from 100 down to 0, have a frame in the
  // full traceback.
  run("function deep(n) if n == 0 then error('bottom') end deep(n - 1) end function go() deep(100) end");
  call_lua_function(L, "go");
  const auto lines = log_.lines();
  ASSERT_EQ(lines.size(), 2u);
  const std::string& text = lines[1];
  EXPECT_THAT(text, HasSubstr("\n\t...\n\t"));
  size_t frames = 0;
  for (size_t at = text.find("\n\t"); at != std::string::npos; at = text.find("\n\t", at + 1)) ++frames;
  // The first 12 frames, the line with the dots and the last 10 each begin with a line break and a
  // tab, which makes 23.
  EXPECT_EQ(frames, 12u + 1u + 10u);
}

// Unlike lua_arg_string, this call does not turn a number into text: 42 gives nullopt.
TEST_F(LuaCall, ForStringTakesTheFirstStringResult) {
  run("function number() return 42 end");
  run("function two() return 'abc', 1 end");
  run("function accented() return '\\233' end");
  run("function nothing() end");
  run("function raising() error('x') end");
  EXPECT_EQ(call_lua_function_for_string(L, "number"), std::nullopt);
  EXPECT_EQ(call_lua_function_for_string(L, "two"), "abc");
  EXPECT_EQ(call_lua_function_for_string(L, "accented"), "\xC3\xA9");
  EXPECT_EQ(call_lua_function_for_string(L, "nothing"), std::nullopt);
  EXPECT_EQ(call_lua_function_for_string(L, ""), std::nullopt);
  EXPECT_TRUE(log_.lines().empty());  // no DEBUG line for these calls
  EXPECT_EQ(call_lua_function_for_string(L, "raising"), std::nullopt);
  const auto lines = log_.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], StartsWith("ERROR quorin::script lua: raising: runtime error: "));
}

TEST_F(LuaCall, CallsMayReenterAndRedefine) {
  run("function outer() function inner() result = 'second' end inner_calls = (inner_calls or 0) + 1 end");
  call_lua_function(L, "outer");
  // inner exists only after outer has run, so the name must be looked up at the time of the call.
  call_lua_function(L, "inner");
  EXPECT_TRUE(global_is("result", "second"));
}

// An allocator that refuses to grow past a budget once armed.
struct Budget {
  size_t used = 0;
  size_t limit = SIZE_MAX;
};

// Follows Lua's allocator contract: size 0 frees, and null reports failure with the old block
// still valid. The budget never refuses to shrink a block, since Lua relies on that.
void* limited_alloc(void* ud, void* ptr, size_t old_size, size_t new_size) {
  auto& budget = *static_cast<Budget*>(ud);
  if (new_size == 0) {
    budget.used -= old_size;
    std::free(ptr);
    return nullptr;
  }
  // With used 1000 and limit 1100, growing a block from 100 to 250 would give 1150 and is refused;
  // growing it to 150 gives 1050 and passes.
  if (new_size > old_size && budget.used + new_size - old_size > budget.limit) return nullptr;
  void* grown = std::realloc(ptr, new_size);
  // After a failed realloc the old block still exists, so used must stay as it is.
  if (grown != nullptr) budget.used = budget.used + new_size - old_size;
  return grown;
}

TEST(LuaCallMemory, OutOfMemoryIsAMemoryError) {
  testing::LogCapture log("trace");
  // Must outlive L, because lua_close still frees through it.
  Budget budget;
  lua_State* L = lua_newstate(limited_alloc, &budget);
  ASSERT_NE(L, nullptr);
  luaL_openlibs(L);
  ASSERT_EQ(luaL_dostring(L, "function hog() local t = {} for i = 1, 1e8 do t[i] = i end end"), 0);
  // Armed only now, so that the limit cannot stop the libraries from opening or hog from
  // compiling; the table then has 1 MiB to grow in.
  budget.limit = budget.used + 1024 * 1024;
  call_lua_function(L, "hog");
  EXPECT_EQ(lua_gettop(L), 0);
  EXPECT_TRUE(log.contains("ERROR quorin::script lua: hog: memory error: not enough memory")) << log.lines().back();
  // Still usable afterwards.
  budget.limit = SIZE_MAX;
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_EQ(luaL_dostring(L, "ok = 1"), 0);
  lua_close(L);
}

// A script that catches its own memory error and drops the data leaves the state full to its cap,
// and the collector waits for growth past it: the next call cannot even start. That is reported as a
// memory error, the garbage is collected and the call runs, for either kind of call.
TEST(LuaCallMemory, ACallThatCannotStartForMemoryRunsAfterACollection) {
  auto state = LuaState::create(8u << 20);
  ASSERT_TRUE(state.ok()) << state.error().full();
  lua_State* L = state->get();
  ASSERT_EQ(luaL_dostring(L, R"(
    function bomb()
      BIG = {}
      pcall(function() while true do BIG[#BIG + 1] = {1, 2, 3, 4, 5, 6, 7, 8} end end)
      BIG = nil
    end
    function probe() probed = (probed or 0) + 1 end
    function label() return 'slot' end)"),
            0);
  const struct {
    const char* what;
    std::function<void()> call;
  } calls[] = {
      {"call_lua_function", [&] { call_lua_function(L, "probe"); }},
      {"call_lua_function_for_string", [&] { EXPECT_EQ(call_lua_function_for_string(L, "label"), "slot"); }},
  };
  for (const auto& c : calls) {
    SCOPED_TRACE(c.what);
    // At warn level the DEBUG line of call_lua_function is left out, so both kinds of call expect
    // the same log.
    testing::LogCapture log("warn");
    // The pcall inside bomb catches the memory error, so nothing is logged, but the dropped tables
    // still fill the state.
    call_lua_function(L, "bomb");
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    const std::string name = c.what == std::string("call_lua_function") ? "probe" : "label";
    // This one call logs the failed start and still succeeds: the lambda for label expects its
    // text this first time as well.
    c.call();
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"ERROR quorin::script lua: " + name + ": memory error: not enough memory"});
    log.clear();
    c.call();
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_EQ(lua_gettop(L), 0);
  }
  lua_getglobal(L, "probed");
  // Two calls, two runs: the failed start did not run probe, and the retry ran it once.
  EXPECT_EQ(lua_tonumber(L, -1), 2);
  lua_pop(L, 1);
}

}  // namespace
}  // namespace quorin
