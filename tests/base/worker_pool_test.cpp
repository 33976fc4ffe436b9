#include "base/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

namespace quorin {
namespace {

// Every task runs once, off the posting thread, and tasks still queued when the pool goes are run
// before it is gone: a caller waiting for one never waits forever.
TEST(WorkerPool, RunsEachTaskOnceOnItsWorkers) {
  constexpr int TASKS = 200;
  std::atomic<int> runs[TASKS] = {};
  std::mutex mutex;
  std::set<std::thread::id> seen;
  {
    WorkerPool pool(3);
    ASSERT_EQ(pool.size(), 3u);
    for (int i = 0; i < TASKS; ++i) {
      pool.post([&, i] {
        ++runs[i];
        const std::lock_guard lock(mutex);
        seen.insert(std::this_thread::get_id());
      });
    }
  }
  for (int i = 0; i < TASKS; ++i) EXPECT_EQ(runs[i], 1) << i;
  EXPECT_FALSE(seen.empty());
  EXPECT_LE(seen.size(), 3u);
  EXPECT_EQ(seen.count(std::this_thread::get_id()), 0u);
}

TEST(WorkerPool, WithoutWorkersHasNone) { EXPECT_EQ(WorkerPool(0).size(), 0u); }

}  // namespace
}  // namespace quorin
