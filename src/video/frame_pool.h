// Pixel buffers that travel to the main thread inside frames and come back when a frame is dropped,
// so the video thread reuses a handful of buffers instead of allocating one per frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace quorin::video {

class FramePool {
 public:
  // Buffers beyond `keep` idle ones are freed when given back.
  explicit FramePool(std::size_t keep) : keep_(keep) {}

  // An idle buffer, or an empty one when none is idle; its contents are stale.
  std::vector<std::uint8_t> take();
  void give_back(std::vector<std::uint8_t> buffer);

  std::size_t idle() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::vector<std::uint8_t>> idle_;
  std::size_t keep_;
};

using FramePoolHandle = std::shared_ptr<FramePool>;

}  // namespace quorin::video
