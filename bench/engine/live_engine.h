// A live engine for the engine benchmarks: a temporary settings folder and a 640x480 window (run
// under xvfb-run, as the tests do). Whatever cannot be had skips the benchmark with the reason.
#pragma once

#include "engine/api/api_table.h"
#include "engine/state/engine.h"
#include "engine/state/engine_startup.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace quorin::bench {

// A fresh folder under /tmp that XDG_DATA_HOME points at, removed with everything in it at the end.
class BenchFolder {
 public:
  BenchFolder(benchmark::State& state, const std::string& name) {
    if (!std::getenv("DISPLAY")) {
      state.SkipWithError("no display");
      return;
    }
    std::string pattern = "/tmp/" + name + ".XXXXXX";
    if (!mkdtemp(pattern.data())) {
      state.SkipWithError("no temporary folder");
      return;
    }
    path_ = pattern;
    setenv("XDG_DATA_HOME", pattern.c_str(), 1);
  }
  ~BenchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  explicit operator bool() const { return !path_.empty(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The engine on `folder` as its game folder; null when start-up failed (the benchmark is skipped).
inline std::shared_ptr<Engine> start_live_engine(benchmark::State& state, const BenchFolder& folder) {
  LaunchOptions options;
  options.window_size = {{640, 480}};
  auto started = engine_startup(folder.path(), std::move(options), register_api);
  if (!started) {
    state.SkipWithError(started.error().full().c_str());
    return nullptr;
  }
  return std::move(started).value();
}

}  // namespace quorin::bench
