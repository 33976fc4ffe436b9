// Which clock a run reads, and how a frame-stepped one moves.
#include "engine/state/run_clock.h"

#include "launch/scripted_input.h"

#include <gtest/gtest.h>

namespace quorin {
namespace {

using namespace std::chrono_literals;

TEST(RunClock, RunsThatTakePicturesOrReplayInputFollowTheirFrames) {
  struct Case {
    const char* name;
    LaunchOptions options;
    ClockPace pace;
  };
  // Each of these objects sets one option and leaves the rest at its default, so a case shows what
  // that option decides by itself.
  LaunchOptions shot, snap, input, exec, opt;
  shot.shot = SnapRequest{50, "x.png"};
  snap.snaps = {SnapRequest{50, "y.png"}};
  input.input_events = parse_test_inputs("50:move:1,1");
  exec.exec_lua = "x = 1";
  opt.port_overrides = {{"VIEW", "FULL"}};
  const Case cases[] = {{"--shot", shot, ClockPace::Frames},   {"--snap", snap, ClockPace::Frames},
                        {"--input", input, ClockPace::Frames}, {"--exec alone", exec, ClockPace::Real},
                        {"--opt alone", opt, ClockPace::Real}, {"a player's run", {}, ClockPace::Real}};
  for (const Case& c : cases) EXPECT_EQ(clock_pace_for(c.options), c.pace) << c.name;
}

TEST(RunClock, AFrameSteppedClockMovesOnlyWithItsFramesAndNeverComesShort) {
  RunClock clock(ClockPace::Frames);
  ASSERT_TRUE(clock.follows_frames());
  const Clock::time_point start = clock.now();
  EXPECT_EQ(clock.calendar_seconds(), 0.0);
  for (int frame = 1; frame <= 120; ++frame) {
    // At the top of pass `frame` only frame - 1 steps have been taken, so on the first pass the
    // clock must still read `start`.
    EXPECT_EQ(clock.now(), start + (frame - 1) * RunClock::FRAME);  // between steps it stands still
    clock.step_frame();
    // Whole seconds are reached in their own frame: 60 frames make a second, not a hair less.
    const std::chrono::nanoseconds sixty_times = (clock.now() - start) * 60;
    // A sixtieth of a second is no whole number of nanoseconds. A step cut to 16,666,666 ns would
    // give 999,999,960 here on the first frame and fail; 16,666,667 gives 1,000,000,020 and
    // passes.
    EXPECT_GE(sixty_times, frame * std::chrono::nanoseconds(1s)) << frame;
    // The difference was multiplied by 60, so 60us here allows the clock itself to run less than
    // one microsecond ahead, even after 120 frames.
    EXPECT_LT(sixty_times, frame * std::chrono::nanoseconds(1s) + 60us) << frame;
  }
  EXPECT_NEAR(clock.calendar_seconds(), 2.0, 1e-6);
}

TEST(RunClock, TheRealClockIgnoresFramesAndATestsSourceReplacesEither) {
  RunClock real;
  EXPECT_FALSE(real.follows_frames());
  const Clock::time_point before = Clock::now();
  real.step_frame();
  EXPECT_GE(real.now(), before);
  EXPECT_GT(real.calendar_seconds(), 1.5e9);  // a date after 2017

  // Static storage lets the lambda below use the value without a capture.
  static const Clock::time_point fixed = Clock::time_point{} + 5h;
  for (ClockPace pace : {ClockPace::Real, ClockPace::Frames}) {
    RunClock clock(pace);
    clock.read_from([] { return fixed; });
    clock.step_frame();
    EXPECT_EQ(clock.now(), fixed);
  }
}

}  // namespace
}  // namespace quorin
