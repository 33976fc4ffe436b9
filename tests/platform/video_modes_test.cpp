/*
 * Checks the choice of monitor modes and window sizes on plain values, without a display. Mode
 * lists go through the exclusive-mode choice, first as a whole and then in its two steps, and
 * through the filter behind the resolution list. The last tests cover the window's default size
 * and the limit on a stored resolution.
 */
#include "platform/video_modes.h"

#include "platform/display_mode.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace quorin {
namespace {

using Size = std::pair<uint32_t, uint32_t>;

// Refresh is stored in thousandths of a hertz, so 60 becomes 60000. Depth comes last here because
// only a few cases vary it.
VideoMode mode(uint32_t w, uint32_t h, uint32_t hz, uint16_t depth = 32) { return {w, h, depth, hz * 1000}; }

// The expected value is an index into modes, or nothing when no mode has the size.
struct ChoiceCase {
  std::string name;
  std::vector<VideoMode> modes;
  Size size;
  std::optional<size_t> expected;
};

TEST(VideoModes, ExclusiveModeChoice) {
  const std::vector<ChoiceCase> cases = {
      {"higher refresh wins", {mode(1920, 1080, 60), mode(2560, 1440, 60), mode(2560, 1440, 144)}, {2560, 1440}, 2},
      {"an earlier higher refresh is kept", {mode(2560, 1440, 144), mode(2560, 1440, 60)}, {2560, 1440}, 0},
      {"deeper colour wins at equal refresh", {mode(800, 600, 60, 16), mode(800, 600, 60, 32)}, {800, 600}, 1},
      {"shallower colour loses", {mode(800, 600, 60, 32), mode(800, 600, 60, 16)}, {800, 600}, 0},
      {"among equals the later one", {mode(800, 600, 60), mode(800, 600, 60)}, {800, 600}, 1},
      {"refresh outranks depth", {mode(800, 600, 75, 16), mode(800, 600, 60, 32)}, {800, 600}, 0},
      {"other sizes are passed over",
       {mode(1024, 768, 60), mode(1024, 768, 30), mode(1280, 1024, 240), mode(1024, 768, 60, 24)},
       {1024, 768},
       0},
      {"no mode of the size", {mode(1920, 1080, 60), mode(1280, 720, 60)}, {1234, 567}, std::nullopt},
      {"transposed size is not the size", {mode(1080, 1920, 60)}, {1920, 1080}, std::nullopt},
      {"no modes at all", {}, {0, 0}, std::nullopt},
  };
  // In the 1024 x 768 case, index 0 wins: index 1 has a lower refresh, index 3 less depth, and the
  // 240 Hz mode has another size.
  for (const auto& c : cases) EXPECT_EQ(choose_video_mode(c.modes, c.size), c.expected) << c.name;
}

TEST(VideoModes, FindAndBestAreSeparateSteps) {
  const std::vector<VideoMode> modes = {mode(640, 480, 60), mode(800, 600, 60), mode(800, 600, 85)};
  // The search stops at the first mode of the size, index 1, although index 2 is faster. That
  // index is then the starting point for the second step.
  EXPECT_EQ(find_video_mode(modes, {800, 600}), 1u);
  EXPECT_EQ(best_video_mode(modes, 1, {800, 600}), 2u);
  // Only the modes after the start count: the start is the best so far even against earlier ones.
  EXPECT_EQ(best_video_mode(modes, 2, {800, 600}), 2u);
  // Repeats are kept at this stage; they are removed when the selectable list is made.
  EXPECT_EQ(collect_mode_sizes(modes), (std::vector<Size>{{640, 480}, {800, 600}, {800, 600}}));
}

TEST(VideoModes, SelectableResolutions) {
  const std::vector<std::pair<std::vector<Size>, std::vector<Size>>> cases = {
      {{{640, 480}, {800, 600}, {800, 600}, {1920, 1080}, {320, 200}}, {{1920, 1080}, {800, 600}, {640, 480}}},
      {{{639, 480}, {640, 479}, {1024, 400}}, {}},
      // Equal pixel counts: the wider first; repeats apart in the input still collapse.
      {{{1200, 800}, {960, 1000}, {1600, 600}, {1200, 800}}, {{1600, 600}, {1200, 800}, {960, 1000}}},
      // Products beyond 32 bits must not wrap.
      {{{70000, 70000}, {1920, 1080}}, {{70000, 70000}, {1920, 1080}}},
      {{}, {}},
  };
  // Sizes under 640 wide or 480 high are dropped, and the rest run from most pixels to fewest.
  // 1600 x 600, 1200 x 800 and 960 x 1000 all have 960000 pixels, so width decides their order.
  for (const auto& [in, out] : cases) EXPECT_EQ(selectable_resolutions(in), out);
}

TEST(VideoModes, WindowedSize) {
  EXPECT_EQ(windowed_size(0, 0), (Size{1280, 720}));
  EXPECT_EQ(windowed_size(1600, 900), (Size{1600, 900}));
  // Only 0 x 0 as a pair selects the default size; a single zero side is passed through.
  EXPECT_EQ(windowed_size(0, 900), (Size{0, 900}));
}

TEST(VideoModes, AStoredResolutionNoWindowCanTakeFallsBackToTheDesktop) {
  const struct {
    Size stored;
    Size used;
  } cases[] = {
      {{0, 0}, {0, 0}},
      {{1600, 900}, {1600, 900}},
      {{7680, 4320}, {7680, 4320}},
      {{MAX_WINDOW_SIDE, MAX_WINDOW_SIDE}, {MAX_WINDOW_SIDE, MAX_WINDOW_SIDE}},
      {{MAX_WINDOW_SIDE + 1, 720}, {0, 0}},
      {{1280, MAX_WINDOW_SIDE + 1}, {0, 0}},
      {{100000, 100000}, {0, 0}},
      {{UINT32_MAX, UINT32_MAX}, {0, 0}},
  };
  for (const auto& c : cases) {
    // A fresh capture per case keeps the line count to that case alone.
    testing::LogCapture log("warn");
    EXPECT_EQ(usable_resolution(c.stored), c.used) << c.stored.first << "x" << c.stored.second;
    // A warning appears exactly when the size was replaced. The limit itself is accepted, while
    // one more on either side turns both sides into 0.
    EXPECT_EQ(log.lines().size(), c.used == c.stored ? 0u : 1u);
  }
  testing::LogCapture log("warn");
  usable_resolution({100000, 100000});
  EXPECT_TRUE(
      log.contains("WARN quorin::platform RESOLUTION 100000x100000 exceeds the largest window side 16384; using "
                   "the desktop size 0x0"));
}

}  // namespace
}  // namespace quorin
