// Threads kept for as long as their owner lives, for bursts of work such as the pictures of a view
// switch. Threads started for each burst cost their creation every time, and the last of them
// often queues behind the others on one processor for milliseconds; sleeping threads wake on the
// idle ones.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quorin {

class WorkerPool {
 public:
  // Starts up to `threads` workers: fewer when the system refuses more, so size() may be 0.
  explicit WorkerPool(unsigned threads);
  // Runs the tasks already posted, then joins the workers.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  unsigned size() const { return static_cast<unsigned>(threads_.size()); }

  // Queues a task for the first free worker; a task must not throw. With no workers nothing would
  // ever run it, so the caller checks size() first.
  void post(std::function<void()> task);

 private:
  void serve();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  std::vector<std::jthread> threads_;  // last member: joined before the rest is destroyed
};

}  // namespace quorin
