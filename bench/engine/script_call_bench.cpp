// Script calls on a live engine, whose quit watch arms a count hook now and then and pumps SDL's
// events when it fires, against the same calls on a bare Lua state: the two must be within noise.
#include "live_engine.h"
#include "platform/quit_peek.h"
#include "script/lua_call.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace quorin {
namespace {

// A busy timer function's worth of script: about 30 000 instructions.
constexpr char WORK[] =
    "function work()\n"
    "  local n, t = 0, {}\n"
    "  for i = 1, 10000 do n = n + i % 7 end\n"
    "  for i = 1, 8 do t[i] = tostring(n + i) end\n"
    "  return table.concat(t)\n"
    "end\n";

// Runs `body` on a live engine in a temporary settings folder.
template <typename Body>
void on_live_engine(benchmark::State& state, Body body) {
  const bench::BenchFolder folder(state, "bench_script_call");
  if (!folder) return;
  if (const std::shared_ptr<Engine> owner = bench::start_live_engine(state, folder)) body(*owner);
}

void time_calls(benchmark::State& state, lua_State* L) {
  if (luaL_dostring(L, WORK) != 0) state.SkipWithError("script failed to load");
  for (auto _ : state) call_lua_function(L, "work");
}

void BM_ScriptCall(benchmark::State& state) {
  if (state.range(0) == 1) {
    on_live_engine(state, [&state](Engine& engine) { time_calls(state, engine.L()); });
    return;
  }
  auto bare = LuaState::create();
  if (!bare) {
    state.SkipWithError(bare.error().full().c_str());
    return;
  }
  time_calls(state, bare->get());
}
BENCHMARK(BM_ScriptCall)->ArgName("quit_watch")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A thousand switches into a coroutine and back, the part of a scripted scene that coroutine.resume
// and coroutine.wrap cost; the live engine's tell its quit watch of each switch.
constexpr char SWITCHES[] =
    "function switches()\n"
    "  local co = coroutine.wrap(function() while true do coroutine.yield() end end)\n"
    "  for i = 1, 1000 do co() end\n"
    "  local th = coroutine.create(function() while true do coroutine.yield() end end)\n"
    "  for i = 1, 1000 do coroutine.resume(th) end\n"
    "end\n";

void time_switches(benchmark::State& state, lua_State* L) {
  if (luaL_dostring(L, SWITCHES) != 0) state.SkipWithError("script failed to load");
  for (auto _ : state) call_lua_function(L, "switches");
}

void BM_CoroutineSwitches(benchmark::State& state) {
  if (state.range(0) == 1) {
    on_live_engine(state, [&state](Engine& engine) { time_switches(state, engine.L()); });
    return;
  }
  auto bare = LuaState::create();
  if (!bare) {
    state.SkipWithError(bare.error().full().c_str());
    return;
  }
  time_switches(state, bare->get());
}
BENCHMARK(BM_CoroutineSwitches)->ArgName("quit_watch")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One look for a quit, as the hook makes it once per QUIT_CHECK_INSTRUCTIONS instructions.
void BM_QuitCheck(benchmark::State& state) {
  on_live_engine(state, [&state](Engine& engine) {
    for (auto _ : state) benchmark::DoNotOptimize(quit_pending(engine.platform));
  });
}
BENCHMARK(BM_QuitCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorin
