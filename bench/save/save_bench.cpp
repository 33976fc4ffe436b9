// Writing and reading a game-sized save, side by side, and the whole save as the main thread pays it.
#include "game_sized_save.h"
#include "save/lua_globals.h"
#include "save/save_acceptance.h"
#include "save/save_gather.h"
#include "save/save_reader.h"
#include "save/save_restore.h"
#include "save/save_writer.h"
#include "script/lua_state.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace quorin;

// The same `data` is formatted on every pass, so the size kept from the last one holds for each
// and can be multiplied by the iteration count. The returned string is built and destroyed inside
// the loop, so its allocation is part of the time.
void BM_FormatSave(benchmark::State& state) {
  const SaveData data = testing::game_sized_save();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = format_save_data(data);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["text_bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_FormatSave)->Unit(benchmark::kMicrosecond);

void BM_ParseSave(benchmark::State& state) {
  // The input comes from the writer itself, so the text parsed here follows any change to the save
  // format.
  const std::string text = format_save_data(testing::game_sized_save());
  for (auto _ : state) {
    auto data = parse_save_data(text);
    if (!data) state.SkipWithError(data.error().full().c_str());
    benchmark::DoNotOptimize(data);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseSave)->Unit(benchmark::kMicrosecond);

// What the save worker pays before each write: the text read back as a load reads it.
void BM_AcceptSave(benchmark::State& state) {
  const SaveData data = testing::game_sized_save();
  World world = world_new();
  // The world has to be fitted before its counts are passed on, because the text is accepted
  // against them. `world_counts` is called inside the loop and so is timed too.
  testing::fit_world_to_save(world, data);
  const std::string text = format_save_data(data);
  for (auto _ : state) {
    auto accepted = accept_save_text(text, "quorin.012", world_counts(world));
    if (!accepted) state.SkipWithError(accepted.error().full().c_str());
    benchmark::DoNotOptimize(accepted);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_AcceptSave)->Unit(benchmark::kMicrosecond);

// The running game the save was taken from.
struct Game {
  Game() {
    const SaveData d = testing::game_sized_save();
    testing::fit_world_to_save(world, d);
    (void)restore_numeric_globals(lua.get(), d.globals);
    // A copy, since `d` ends with the constructor while `sources()` reads the journal later.
    journal = d.journal_lines;
  }
  // The result carries the pointer from `lua.get()`, so the `Game` must outlive it.
  SaveSources sources() {
    return {lua.get(), world, {}, {}, false, "font.tga", journal, seen, 0, 0.5f, 0.0f, VIEW_NODE, [](uint64_t ch) {
              audio::ChannelSnapshot s;
              s.target_volume = 1.0f;
              // Channels 0 to 3 report a music track; channel 4 and up keep the default snapshot
              // with only the target volume set to 1.
              if (ch < 4) s = {"music/theme.ogg", 0.7f, 0.7f, 2, 0, true, true, true};
              return s;
            }};
  }
  // Member initialisers run before the constructor body, so the Lua state and the world exist when
  // it fills them.
  LuaState lua = LuaState::create().value();
  World world = world_new();
  std::vector<std::string> journal;
  std::vector<bool> seen = std::vector<bool>(1000, true);
};

void BM_GatherSave(benchmark::State& state) {
  Game game;
  const SaveSources sources = game.sources();
  for (auto _ : state) {
    auto data = gather_save_data(sources, "autosave");
    benchmark::DoNotOptimize(data);
  }
}
BENCHMARK(BM_GatherSave)->Unit(benchmark::kMicrosecond);

// Gathering, the text, its check and the durable write (temporary file, fsync, rename) into a real
// folder.
void BM_WholeSave(benchmark::State& state) {
  Game game;
  const SaveSources sources = game.sources();
  // `mkdtemp` overwrites the X's in place, so this must be a writable array, not a pointer to a
  // literal.
  char folder[] = "/tmp/bench_save.XXXXXX";
  if (!mkdtemp(folder)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  // One path serves all iterations: the first write creates the file, and later ones replace it.
  const auto path = std::filesystem::path(folder) / "quorin.012";
  for (auto _ : state) {
    auto st = write_save(sources, path, "autosave");
    if (!st) state.SkipWithError(st.error().full().c_str());
  }
  // Runs after the loop, so the clean-up is not timed.
  std::filesystem::remove_all(folder);
}
// Wall-clock time is used because waiting for `fsync` takes hardly any CPU time.
BENCHMARK(BM_WholeSave)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
