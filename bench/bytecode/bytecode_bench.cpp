// Chunk converter throughput on a chunk of a few hundred KB, shaped like game scripts: many small
// functions with string constants, locals and upvalues.
#include "bytecode/chunk_converter.h"
#include "qrc/chunk_compiler.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace {

std::vector<uint8_t> game_chunk() {
  std::string text = "local journal = {}\n";
  for (int i = 0; i < 700; ++i) {
    text += fmt::format(
        "function room{0}_enter()\n"
        "  local name, n = \"room{0}\", {0}\n"
        "  qrFeedback = function() return name .. \" looks quiet\", \"voice_{0}.ogg\" end\n"
        "  journal[#journal + 1] = {{ id = n, text = \"entry {0}\", pic = \"room{0}_face1.jpg\" }}\n"
        "  if n % 3 == 0 then return true, 1.5 * n else return nil end\n"
        "end\n",
        i);
  }
  return *quorin::qrc::compile_game_chunk(text, "@bench.lua");
}

void BM_ConvertChunk(benchmark::State& state) {
  const auto chunk = game_chunk();
  state.counters["chunk_kb"] = double(chunk.size()) / 1024;
  for (auto _ : state) {
    auto out = quorin::convert_chunk(chunk);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(chunk.size()));
}
BENCHMARK(BM_ConvertChunk)->Unit(benchmark::kMicrosecond);

}  // namespace
