// Waits that end in a failure instead of a hang. The bound is only a backstop against a hang: a
// passing test never comes near it, however slow the machine.
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace quorin::testing {

// Two minutes: one sample-game run outlasted one minute on a machine loaded six times over.
// Sanitizers run the programs several times slower still (QUORIN_TEST_SLOWDOWN, set by the build);
// a bound that a slow but sound run can reach would make the outcome depend on the machine's load.
inline constexpr std::chrono::seconds HANG_BOUND{120 * QUORIN_TEST_SLOWDOWN};

// Polls `condition` until it holds; false when it still does not after `bound`.
inline bool wait_until(const std::function<bool()>& condition, std::chrono::seconds bound = HANG_BOUND) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Runs `work` on its own thread; false when it has not returned after `bound`. The thread is then
// left behind, so `work` must own everything it touches.
inline bool finishes_within(std::function<void()> work, std::chrono::seconds bound = HANG_BOUND) {
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  std::thread([work = std::move(work), done] {
    work();
    done->set_value();
  }).detach();
  return finished.wait_for(bound) == std::future_status::ready;
}

}  // namespace quorin::testing
