// A decoded picture as the renderer takes it.
#pragma once

#include <cstdint>
#include <span>

namespace quorin::gfx {

// RGBA8, rows from the top, no gaps.
struct PictureView {
  std::span<const uint8_t> bytes;
  uint32_t width = 0;
  uint32_t height = 0;
};

}  // namespace quorin::gfx
