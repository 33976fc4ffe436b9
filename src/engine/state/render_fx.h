// Clocks of the lightning and flicker passes, and the direction of the field-of-view swing.
#pragma once

#include <chrono>
#include <cstdint>

namespace quorin {

// The engine starts both clocks from its own clock.
struct RenderFx {
  std::chrono::steady_clock::time_point lightning_start;
  std::chrono::steady_clock::time_point flicker_start;
  uint32_t fov_swing_dir = 1;  // 1 rising, 2 falling
};

}  // namespace quorin
