// Writing and reading a game-sized save, side by side.
#include "game_sized_save.h"
#include "save/save_reader.h"
#include "save/save_writer.h"

#include <benchmark/benchmark.h>

namespace {

void BM_FormatSave(benchmark::State& state) {
  const quorin::SaveData data = quorin::testing::game_sized_save();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = quorin::format_save_data(data);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["text_bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_FormatSave)->Unit(benchmark::kMicrosecond);

void BM_ParseSave(benchmark::State& state) {
  const std::string text = quorin::format_save_data(quorin::testing::game_sized_save());
  for (auto _ : state) {
    auto data = quorin::parse_save_data(text);
    if (!data) state.SkipWithError(data.error().full().c_str());
    benchmark::DoNotOptimize(data);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseSave)->Unit(benchmark::kMicrosecond);

}  // namespace
