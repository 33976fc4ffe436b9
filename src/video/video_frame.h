// What the video thread hands to the player.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "video/frame_pool.h"

namespace quorin {

// The first message from the thread: the picture region's size and the frame rate.
struct VideoHeader {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  double fps = 0.0;
};

// A frame from the thread gives its pixel buffer back to the thread's pool when it is dropped.
struct VideoFrame {
  std::vector<std::uint8_t> pixels;  // RGBA8, rows from the top, no gaps
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint64_t number = 0;  // 0 for the first frame sent, one more per frame sent
  video::FramePoolHandle pool;

  VideoFrame() = default;
  VideoFrame(VideoFrame&& other) noexcept = default;
  VideoFrame& operator=(VideoFrame&& other) noexcept {
    if (this != &other) {
      recycle();
      pixels = std::move(other.pixels);
      width = other.width;
      height = other.height;
      number = other.number;
      pool = std::move(other.pool);
    }
    return *this;
  }
  // A copy owns its pixels outright.
  VideoFrame(const VideoFrame& other)
      : pixels(other.pixels), width(other.width), height(other.height), number(other.number) {}
  VideoFrame& operator=(const VideoFrame& other) {
    if (this != &other) *this = VideoFrame(other);
    return *this;
  }
  ~VideoFrame() { recycle(); }

 private:
  void recycle() {
    if (pool) pool->give_back(std::move(pixels));
    pool.reset();
  }
};

// The header queue carries the header or the reason the thread could not produce one.
using VideoHeaderMessage = std::variant<VideoHeader, std::string>;

}  // namespace quorin
