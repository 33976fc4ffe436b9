// Pixel and window-coordinate arithmetic for moving the system pointer.
#pragma once

#include "platform/event_translation.h"

#include <cstdint>
#include <utility>

namespace quorin {

// Nearest integer, halves away from zero, saturated to the i32 range; NaN gives 0.
int32_t round_saturated(double value);

// The window coordinates of window pixel (x, y): each coordinate is rounded to a whole pixel first,
// then divided by the pixel scale.
std::pair<int32_t, int32_t> warp_target(float x, float y, PixelScale scale);

}  // namespace quorin
