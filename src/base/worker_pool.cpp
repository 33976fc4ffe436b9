/*
 * Hands tasks to sleeping threads through one first-in, first-out queue; the mutex guards the
 * queue and the stop flag, and the condition variable announces changes to either.
 */
#include "base/worker_pool.h"

#include <system_error>
#include <utility>

namespace quorin {

WorkerPool::WorkerPool(unsigned threads) {
  threads_.reserve(threads);
  try {
    for (unsigned t = 0; t < threads; ++t) threads_.emplace_back([this] { serve(); });
  } catch (const std::system_error&) {
    // Fewer workers only means less help.
  }
}

WorkerPool::~WorkerPool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
}

void WorkerPool::post(std::function<void()> task) {
  {
    const std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void WorkerPool::serve() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    // An empty queue here means the pool is stopping. Testing the queue and not the flag lets
    // posted tasks finish first.
    if (tasks_.empty()) return;
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    // Tasks run unlocked, so other workers can proceed and a task may itself call post.
    lock.unlock();
    task();
    lock.lock();
  }
}

}  // namespace quorin
