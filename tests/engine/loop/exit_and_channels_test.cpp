// The engine functions that need the devices: effect channels, qrTerminate and qrAbort.
#include "engine/engine_fixture.h"

#include "audio/channel_ops.h"

#include <chrono>
#include <filesystem>

namespace quorin {
namespace {

using ValuesTest = EngineTest;

TEST_F(ValuesTest, FxSetAndStopWorkOnChannelsOneToSeventeenOnly) {
  auto& mixer = engine_mixer(engine());
  run("qrFXSet(3, 41, 7)");
  // Key 41 takes the volume in tenths, so 7 becomes 0.7.
  EXPECT_FLOAT_EQ(audio::channel_snapshot(mixer, 3).target_volume, 0.7f);
  run("qrFXSet(3, 42, 2)");
  EXPECT_EQ(audio::channel_snapshot(mixer, 3).fade_in_secs, 2u);
  run("qrFXSet(3, 43, 4)");
  EXPECT_EQ(audio::channel_snapshot(mixer, 3).fade_out_secs, 4u);
  run("qrFXSet(3, 44, 9) qrFXSet(3, 41)");
  // The missing value in the last call counts as 0, which takes the volume from 0.7 down to 0.
  EXPECT_FLOAT_EQ(audio::channel_snapshot(mixer, 3).target_volume, 0.0f);
  // Channel -2 reads as 0 and 18 is past the mixer: both are ignored.
  run("qrFXSet(-2, 42, 5) qrFXSet(18, 41, 5) qrFXStop(-1) qrFXStop(3) qrFXStop(1e10)");
  EXPECT_FALSE(audio::channel_snapshot(mixer, 3).loaded);
}

TEST_F(ValuesTest, AbortEndsTheRunningGame) {
  // Set by hand, as no game has been started here, so that the abort has a running game to end.
  engine().menu_state.game_running = true;
  run("qrAbort()");
  EXPECT_TRUE(engine().menu_state.aborted);
  EXPECT_FALSE(engine().menu_state.game_running);
}

TEST_F(ValuesTest, TerminateWritesTheSettingsEachTimeButWaitsOnce) {
  // The fixture points XDG_DATA_HOME at the data folder inside the test's temporary folder, so the
  // user's own settings stay untouched.
  const auto cfg = dir_ / "data" / "quorin-run" / "quorin.cfg";
  run("qrSet(1016, 60)");
  // Each clock reading moves time on by 10 ms, so the one-second wait ends after about 100
  // readings and not after a real second.
  use_fake_clock(std::chrono::milliseconds(10));
  // Copied before the call, because FakeClock::now moves with every reading.
  const Clock::time_point start = FakeClock::now;
  const uint32_t frames_before = engine().frame_counter;
  run("qrTerminate()");
  EXPECT_GE(FakeClock::now - start, std::chrono::seconds(1));
  EXPECT_GT(engine().frame_counter, frames_before) << "the second of black is drawn";
  EXPECT_TRUE(engine().engine_flags.quit_requested);
  ASSERT_TRUE(std::filesystem::exists(cfg));
  EXPECT_NE(testing::read_text(cfg).find("CAM_SPEED 60\n"), std::string::npos);

  // Once a quit is requested there is no second of black: not a single frame is ticked.
  std::filesystem::remove(cfg);
  const uint32_t frames = engine().frame_counter;
  run("qrTerminate()");
  EXPECT_EQ(engine().frame_counter, frames);
  // The file was removed above, so finding it again proves that the second call wrote it anew.
  EXPECT_TRUE(std::filesystem::exists(cfg));
}

TEST_F(ValuesTest, TestRunsDoNotWriteTheSettings) {
  const auto cfg = dir_ / "data" / "quorin-run" / "quorin.cfg";
  // The three variants are a port override, a screenshot request and scripted input. Each one
  // alone must be enough to keep the settings file from being written.
  for (int variant = 0; variant < 3; ++variant) {
    LaunchOptions options;
    if (variant == 0) options.port_overrides = {{"VIEW", "FULL"}};
    if (variant == 1) options.shot = SnapRequest{5, "x.png"};
    if (variant == 2) options.input_events = {ScriptedInputEvent{}};
    start(std::move(options));
    // This must come after start, which replaces the engine and its flags.
    engine().engine_flags.quit_requested = true;  // skips the second of black
    run("qrTerminate()");
    EXPECT_FALSE(std::filesystem::exists(cfg)) << variant;
  }
}

}  // namespace
}  // namespace quorin
