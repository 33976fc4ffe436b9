/*
 * One mutex guards the queue, the finished list and both flags. Jobs enter through submit, the
 * thread in run takes them out one at a time, and results wait in the finished list until
 * take_finished empties it. Checking and writing happen with the mutex released, so the other
 * calls can lock it during a slow write.
 */
#include "save/save_worker.h"

#include "base/log.h"
#include "save/save_acceptance.h"
#include "save/save_writer.h"

#include <utility>

namespace quorin {

SaveWorker::SaveWorker(WriteFn write)
    : write_(write ? std::move(write) : WriteFn(write_save_text)), thread_([this] { run(); }) {}

SaveWorker::~SaveWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void SaveWorker::submit(SaveJob job) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
  }
  wake_.notify_all();
}

std::vector<FinishedSave> SaveWorker::take_finished() {
  std::lock_guard lock(mutex_);
  return std::exchange(finished_, {});
}

void SaveWorker::wait_idle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

bool SaveWorker::busy() const {
  std::lock_guard lock(mutex_);
  return !queue_.empty() || writing_;
}

void SaveWorker::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and nothing is left to write
    SaveJob job = std::move(queue_.front());
    queue_.pop_front();
    // Set before the lock is released: the queue may be empty by now, and wait_idle would
    // otherwise return with this job still unwritten.
    writing_ = true;
    lock.unlock();
    Status written;
    if (auto accepted = accept_save_text(job.text, job.path, job.world); !accepted)
      written = std::move(accepted).error();
    else
      written = write_(job.path, job.text);
    if (written)
      log::info(log::Target::Engine, "Game saved to {}", job.path.string());
    else
      log::error(log::Target::Engine, "Could not save game: {}", written.error().full());
    lock.lock();
    writing_ = false;
    // Stored before idle is signalled, so a caller back from wait_idle finds this result in
    // take_finished.
    finished_.push_back({job.slot, job.announce, written.ok()});
    if (queue_.empty()) idle_.notify_all();
  }
}

}  // namespace quorin
