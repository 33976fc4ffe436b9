// Clocks of the lightning and flicker passes, and the direction of the field-of-view swing.
#pragma once

#include <chrono>
#include <cstdint>

namespace quorin {

struct RenderFx {
  std::chrono::steady_clock::time_point lightning_start = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point flicker_start = std::chrono::steady_clock::now();
  uint32_t fov_swing_dir = 1;  // 1 rising, 2 falling
};

}  // namespace quorin
