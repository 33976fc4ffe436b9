/*
 * Checks that the list of available SDL drivers is reduced to a comma-separated string of those
 * that can show a window, keeping their order.
 */
#include "platform/video_driver_choice.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorin {
namespace {

TEST(VideoDriverChoice, HeadlessDriversAreLeftOutInSdlsOrder) {
  struct Case {
    std::vector<std::string_view> available;
    std::string expected;
  };
  const Case cases[] = {
      {{"x11", "wayland", "KMSDRM", "offscreen", "dummy", "evdev"}, "x11,wayland,KMSDRM"},
      {{"wayland", "x11"}, "wayland,x11"},
      {{"offscreen", "dummy"}, ""},
      {{}, ""},
  };
  // When only headless drivers exist, the result is an empty string.
  for (const Case& c : cases) EXPECT_EQ(display_video_drivers(c.available), c.expected) << c.expected;
}

}  // namespace
}  // namespace quorin
