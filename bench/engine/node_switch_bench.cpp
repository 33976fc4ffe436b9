// A node switch's pictures through the real path of a live engine: twelve loose files read,
// decoded on the loader's threads and uploaded through the GL backend (run under xvfb-run, as the
// tests do), beside one face decoded alone in the same iteration. The goal is "switch_vs_one_face"
// at most 2.5 with threads:4; the loader's thread count follows the processors this process may
// use, which the benchmark sets. Times are medians over the iterations (the face's per processor,
// averaged): on a shared virtual machine one switch in twenty or so waits on the host for several
// times its length, and a mean would report the host.
#include "engine/scene/texture_loading.h"
#include "gfx/quad_types.h"
#include "imgload/jpeg_decoder.h"
#include "live_engine.h"
#include "picture_writer/picture_writer.h"

#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace quorin {
namespace {

namespace pw = picture_writer;
namespace fs = std::filesystem;
constexpr uint32_t SIDE = 1024;

// A panorama-like face: smooth gradients, a few flat areas and fine texture; `seed` varies it.
pw::RgbaPicture face_picture(uint32_t seed, bool sky_cut) {
  pw::RgbaPicture pic{{}, SIDE, SIDE};
  pic.rgba.reserve(size_t{SIDE} * SIDE * 4);
  uint32_t noise = seed * 7919 + 1;
  for (uint32_t y = 0; y < SIDE; ++y) {
    for (uint32_t x = 0; x < SIDE; ++x) {
      noise = noise * 1664525u + 1013904223u;
      const bool flat = (x / 128 + y / 128 + seed) % 3 == 0;
      const auto grain = static_cast<uint8_t>(flat ? 0 : (noise >> 28));
      const auto alpha = static_cast<uint8_t>(sky_cut && y < SIDE / 3 ? 0 : 255);
      pic.rgba.insert(pic.rgba.end(), {static_cast<uint8_t>(x / 4 + grain + seed), static_cast<uint8_t>(y / 4 + grain),
                                       static_cast<uint8_t>((x + y) / 8), alpha});
    }
  }
  return pic;
}

bool write(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

double median(std::vector<double> values) {
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

bool run_on(std::span<const int> cpus) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (const int cpu : cpus) CPU_SET(cpu, &set);
  return sched_setaffinity(0, sizeof set, &set) == 0;
}

// The first `count` processors this thread may use, which it keeps to from then on; empty when
// there are fewer.
std::vector<int> use_processors(unsigned count) {
  cpu_set_t all;
  CPU_ZERO(&all);
  if (sched_getaffinity(0, sizeof all, &all) != 0) return {};
  std::vector<int> taken;
  for (int cpu = 0; cpu < CPU_SETSIZE && taken.size() < count; ++cpu) {
    if (CPU_ISSET(cpu, &all)) taken.push_back(cpu);
  }
  if (taken.size() != count || !run_on(taken)) return {};
  return taken;
}

// Gives the process back the processors it had, however the benchmark ends.
class AffinityRestore {
 public:
  AffinityRestore() { sched_getaffinity(0, sizeof before_, &before_); }
  ~AffinityRestore() { sched_setaffinity(0, sizeof before_, &before_); }
  AffinityRestore(const AffinityRestore&) = delete;
  AffinityRestore& operator=(const AffinityRestore&) = delete;

 private:
  cpu_set_t before_{};
};

void BM_NodeSwitchThroughGlVsOneFace(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const bench::BenchFolder folder(state, "bench_node_switch");
  if (!folder) return;
  const AffinityRestore restore;
  const std::vector<int> cpus = use_processors(static_cast<unsigned>(state.range(0)));
  if (cpus.empty()) {
    state.SkipWithError("not so many processors");
    return;
  }
  std::vector<std::string> names;
  std::vector<uint8_t> face;
  for (uint32_t i = 0; i < 6; ++i) {
    const auto jpeg = *pw::encode_jpeg(face_picture(i, false), {90, false});
    if (i == 0) face = jpeg;
    names.push_back("face" + std::to_string(i) + ".jpg");
    names.push_back("face" + std::to_string(i) + "_msk.tga");
    if (!write(folder.path() / names[names.size() - 2], jpeg) ||
        !write(folder.path() / names.back(), pw::encode_tga(face_picture(i, true), {pw::TgaType::RleColour, 32}))) {
      state.SkipWithError("cannot write the pictures");
      return;
    }
  }
  if (const std::shared_ptr<Engine> owner = bench::start_live_engine(state, folder)) {
    Engine& engine = *owner;
    std::array<TextureLoad, 12> loads;
    for (uint32_t i = 0; i < 6; ++i) {
      loads[2 * i] = {gfx::SLOT_FACES + i, names[2 * i]};
      loads[2 * i + 1] = {gfx::SLOT_MASKS + i, names[2 * i + 1]};
    }
    load_textures(engine, loads);  // the slots' textures and the spare buffers, as after a first switch
    std::vector<double> face_ms, switch_ms;
    for (auto _ : state) {
      // The lone face takes each processor in turn: a virtual machine's processors may differ by
      // a fifth in speed, and the switch runs on all of them.
      run_on(std::span(cpus).subspan(face_ms.size() % cpus.size(), 1));
      const auto t0 = Clock::now();
      auto alone = decode_jpeg(face);
      benchmark::DoNotOptimize(alone);
      const auto t1 = Clock::now();
      run_on(cpus);
      const auto t2 = Clock::now();
      load_textures(engine, loads);
      const auto t3 = Clock::now();
      face_ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      switch_ms.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
    }
    if (face_ms.size() < cpus.size()) return;
    // Each processor's median, averaged: half of them slower would put the median of all anywhere
    // between the two speeds.
    double one_face = 0;
    for (size_t cpu = 0; cpu < cpus.size(); ++cpu) {
      std::vector<double> on_cpu;
      for (size_t i = cpu; i < face_ms.size(); i += cpus.size()) on_cpu.push_back(face_ms[i]);
      one_face += median(std::move(on_cpu)) / static_cast<double>(cpus.size());
    }
    state.counters["face_ms"] = one_face;
    state.counters["switch_ms"] = median(switch_ms);
    state.counters["switch_vs_one_face"] = median(switch_ms) / one_face;
  }
}
BENCHMARK(BM_NodeSwitchThroughGlVsOneFace)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(4)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorin
