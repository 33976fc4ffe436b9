// save_game on a live engine holding a game-sized world: gathering from the engine, the text and
// the durable write (temporary file, fsync, rename, folder sync), as the autosave pays for it.
#include "engine/api/api_table.h"
#include "engine/saving/game_saves.h"
#include "engine/state/engine.h"
#include "engine/state/engine_startup.h"
#include "game_sized_save.h"
#include "save/lua_globals.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace quorin {
namespace {

void BM_SaveGame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display");
    return;
  }
  char folder[] = "/tmp/bench_save_game.XXXXXX";
  if (!mkdtemp(folder)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  setenv("XDG_DATA_HOME", folder, 1);
  LaunchOptions options;
  options.window_size = {{640, 480}};
  auto started = engine_startup(folder, std::move(options), register_api);
  if (!started) {
    state.SkipWithError(started.error().full().c_str());
    return;
  }
  {
    const std::shared_ptr<Engine> owner = std::move(started).value();
    Engine& engine = *owner;
    const SaveData d = testing::game_sized_save();
    testing::fit_world_to_save(engine.world, d);
    (void)restore_numeric_globals(engine.L(), d.globals);
    engine.journal_state.lines = d.journal_lines;
    for (auto _ : state) {
      if (!save_game(engine, AUTOSAVE_SLOT, "autosave")) state.SkipWithError("save failed");
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quorin
