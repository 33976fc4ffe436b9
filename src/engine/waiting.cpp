#include "engine/waiting.h"

#include "engine/engine.h"
#include "engine/not_built.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace quorin {

// Until the frame tick exists this only sleeps, watching the window for a close so that a long
// wait can still be ended.
void wait_seconds(Engine& engine, double seconds) {
  log_not_built("wait_seconds");
  if (!(seconds > 0.0)) return;
  using namespace std::chrono;
  const auto end =
      steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(std::min(seconds, 1e9)));
  while (!engine.engine_flags.quit_requested && steady_clock::now() < end) {
    for (const InputRecord& record : pump_platform_events(engine.platform)) {
      if (record.kind == INPUT_QUIT) engine.engine_flags.quit_requested = true;
    }
    std::this_thread::sleep_for(std::min<steady_clock::duration>(milliseconds(10), end - steady_clock::now()));
  }
}

}  // namespace quorin
