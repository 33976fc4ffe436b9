// save_game on a live engine holding a game-sized world. "frame": what the frame pays, gathering from
// the engine and the text (the save worker's write is waited for outside the timing). "disk": the
// same with the durable write (temporary file, fsync, rename, folder sync) waited for.
#include "engine/saving/game_saves.h"
#include "game_sized_save.h"
#include "live_engine.h"
#include "save/lua_globals.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace quorin {
namespace {

void BM_SaveGame(benchmark::State& state, bool to_disk) {
  const bench::BenchFolder folder(state, "bench_save_game");
  if (!folder) return;
  if (const std::shared_ptr<Engine> owner = bench::start_live_engine(state, folder)) {
    Engine& engine = *owner;
    const SaveData d = testing::game_sized_save();
    testing::fit_world_to_save(engine.world, d);
    (void)restore_numeric_globals(engine.L(), d.globals);
    engine.journal_state.lines = d.journal_lines;
    for (auto _ : state) {
      if (!save_game(engine, AUTOSAVE_SLOT, "autosave")) state.SkipWithError("save failed");
      if (!to_disk) state.PauseTiming();
      if (!settle_saves(engine)) state.SkipWithError("write failed");
      if (!to_disk) state.ResumeTiming();
    }
  }
}
BENCHMARK_CAPTURE(BM_SaveGame, frame, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SaveGame, disk, true)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quorin
