/*
 * Checks how a pointer position becomes whole pixels: values are rounded and clamped to int32_t,
 * then divided by the window's scale to give the warp target.
 */
#include "platform/pointer_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorin {
namespace {

TEST(PointerMath, RoundsHalvesAwayFromZeroAndSaturates) {
  constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
  constexpr int32_t MIN = std::numeric_limits<int32_t>::min();
  const std::vector<std::pair<double, int32_t>> cases = {
      {99.5, 100}, {10.4, 10},  {-0.5, -1},      {-2.5, -3},       {0.49, 0}, {2147483647.4, MAX},
      {3e9, MAX},  {-3e9, MIN}, {INFINITY, MAX}, {-INFINITY, MIN}, {NAN, 0},
  };
  // NaN has no integer value and a plain cast of it would be undefined, so it gives 0.
  for (const auto& [in, out] : cases) EXPECT_EQ(round_saturated(in), out) << in;
}

TEST(PointerMath, WarpTargetRoundsPixelsBeforeScaling) {
  EXPECT_EQ(warp_target(99.5f, 10.4f, {}), (std::pair<int32_t, int32_t>{100, 10}));
  EXPECT_EQ(warp_target(99.5f, 10.4f, {2.0f, 2.0f}), (std::pair<int32_t, int32_t>{50, 5}));
  // Dividing by 0.5 doubles values already at the integer limits, so the result must be clamped
  // after scaling too.
  EXPECT_EQ(warp_target(-1e30f, 1e30f, {0.5f, 0.5f}),
            (std::pair<int32_t, int32_t>{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}));
  // A scale of zero or NaN cannot be divided by and counts as 1.
  EXPECT_EQ(warp_target(7.0f, 7.0f, {0.0f, NAN}), (std::pair<int32_t, int32_t>{7, 7}));
}

}  // namespace
}  // namespace quorin
