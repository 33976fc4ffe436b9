/*
 * Keeps returned pixel buffers on a mutex-guarded stack, so take() hands out the most recently
 * returned one first.
 */
#include "video/frame_pool.h"

#include <utility>

namespace quorin::video {

std::vector<std::uint8_t> FramePool::take() {
  std::lock_guard lock(mutex_);
  if (idle_.empty()) return {};
  std::vector<std::uint8_t> buffer = std::move(idle_.back());
  idle_.pop_back();
  return buffer;
}

void FramePool::give_back(std::vector<std::uint8_t> buffer) {
  // A buffer without memory would use up a kept place and save no allocation.
  if (buffer.capacity() == 0) return;
  std::lock_guard lock(mutex_);
  if (idle_.size() < keep_) idle_.push_back(std::move(buffer));
}

std::size_t FramePool::idle() const {
  std::lock_guard lock(mutex_);
  return idle_.size();
}

}  // namespace quorin::video
