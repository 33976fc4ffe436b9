// What the video thread hands to the player.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace quorin {

// The first message from the thread: the picture region's size and the frame rate.
struct VideoHeader {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  double fps = 0.0;
};

struct VideoFrame {
  std::vector<std::uint8_t> pixels;  // RGBA8, rows from the top, no gaps
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint64_t number = 0;  // 0 for the first frame sent, one more per frame sent
};

// The header queue carries the header or the reason the thread could not produce one.
using VideoHeaderMessage = std::variant<VideoHeader, std::string>;

}  // namespace quorin
