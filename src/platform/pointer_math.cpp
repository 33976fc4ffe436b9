/*
 * Converts a pixel position to whole window coordinates, rounding both before and after the
 * division through one helper that gives every double a defined int32_t.
 */
#include "platform/pointer_math.h"

#include <cmath>
#include <limits>

namespace quorin {

int32_t round_saturated(double value) {
  if (std::isnan(value)) return 0;
  constexpr double lo = std::numeric_limits<int32_t>::min();
  constexpr double hi = std::numeric_limits<int32_t>::max();
  const double r = std::round(value);
  // The limits are compared as doubles first, because casting an out-of-range double to int32_t is
  // undefined.
  if (r <= lo) return std::numeric_limits<int32_t>::min();
  if (r >= hi) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(r);
}

std::pair<int32_t, int32_t> warp_target(float x, float y, PixelScale scale) {
  const auto to_coords = [](float pixel, float s) {
    const double whole = round_saturated(pixel);
    // With a scale of 2, pixel 100.6 becomes 101, then 50.5, then 51; a scale not above zero skips
    // the division.
    return s > 0.0f ? round_saturated(whole / s) : round_saturated(whole);
  };
  return {to_coords(x, scale.x), to_coords(y, scale.y)};
}

}  // namespace quorin
