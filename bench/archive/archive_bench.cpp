// Mounting archives of growing size and looking every name up: linear in entries, and lookups
// that never allocate.
#include "allocation_counter.h"
#include "archive/archive_writer.h"
#include "archive/resource_archive.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

// Owns an archive file on disk for as long as a benchmark runs. The names are kept in entry order,
// so a benchmark can look up every entry it wrote.
struct BenchArchive {
  std::filesystem::path path;
  std::vector<std::string> names;

  explicit BenchArchive(int count) {
    std::vector<quorin::ArchiveInput> inputs;
    for (int i = 0; i < count; ++i) {
      // The three parts are digits of i, so no name repeats: 437 gives room007_node02_face5.jpg.
      names.push_back(fmt::format("room{:03}_node{:02}_face{}.jpg", i / 60, i / 6 % 10, i % 6));
      inputs.push_back({names.back(), 1, std::vector<uint8_t>(16, uint8_t(i))});
    }
    // The process id and the count keep simultaneous runs and different sizes from sharing a file.
    path = std::filesystem::temp_directory_path() / fmt::format("quorin_bench_{}_{}.res", getpid(), count);
    const auto bytes = *quorin::build_archive(inputs);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a benchmark opens the path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  ~BenchArchive() { std::filesystem::remove(path); }
};

void BM_MountAndLookUpAll(benchmark::State& state) {
  const BenchArchive fixture(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto archive = quorin::open_resource_archive(fixture.path);
    size_t found = 0;
    for (const auto& name : fixture.names) found += archive->find(name) != nullptr;
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MountAndLookUpAll)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

void BM_LookUpAll(benchmark::State& state) {
  const BenchArchive fixture(10000);
  auto archive = quorin::open_resource_archive(fixture.path);
  // Taken after the mount, so that its allocations stay out of the count.
  size_t before = allocation_count();
  for (auto _ : state) {
    size_t found = 0;
    for (const auto& name : fixture.names) found += archive->find(std::string_view(name)) != nullptr;
    benchmark::DoNotOptimize(found);
  }
  // One iteration is 10000 lookups, so a single allocation per pass would show as 0.0001.
  const double lookups = double(state.iterations()) * 10000;
  state.counters["allocs_per_lookup"] = double(allocation_count() - before) / lookups;
  state.SetItemsProcessed(int64_t(lookups));
}
BENCHMARK(BM_LookUpAll)->Unit(benchmark::kMicrosecond);

}  // namespace
