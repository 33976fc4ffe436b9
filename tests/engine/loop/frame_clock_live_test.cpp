// A run that replays input or takes pictures on a live engine: its timers, waits, cues, sounds and
// films last a fixed number of frames, and every screenshot it asks for is written.
#include "audio/channel_ops.h"
#include "base/file_io.h"
#include "engine/api/test_hooks.h"
#include "engine/engine_fixture.h"
#include "engine/loop/frame_tick.h"
#include "theora_writer/theora_writer.h"
#include "vorbis_writer/vorbis_writer.h"

#include <array>
#include <filesystem>
#include <span>

namespace quorin {
namespace {

class FrameClockTest : public EngineTest {
 protected:
  void SetUp() override { start_automated({}); }

  // An input far beyond the test's frames makes the run an automated one.
  void start_automated(std::vector<SnapRequest> snaps) {
    LaunchOptions options;
    options.input_events = parse_test_inputs("100000:move:1,1");
    options.snaps = std::move(snaps);
    start(std::move(options));
    if (!engine_) return;
    ASSERT_TRUE(engine().clock.follows_frames());
    ASSERT_TRUE(install_run_globals(L, engine_).ok());
    engine().archive.unmount();
    world().view_state = VIEW_NODE;
  }

  void write(const std::string& name, std::span<const uint8_t> bytes) {
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    ASSERT_TRUE(write_file_atomically(dir_ / name, view).ok());
  }

  // A room of the world with a timer of `seconds` calling `func`, made the current one.
  void room_with_timer(int seconds, const std::string& func) {
    run("qrCreate(2000, 'hall') qrBegin(2000) qrTimerCreate(1, " + std::to_string(seconds) + ", '" + func +
        "') qrEnd(2000)");
    world().current_room = world().rooms.size() - 1;
  }

  // Ticks until `done` holds (at most 1000 frames); the frame counter then.
  template <typename Done>
  uint32_t tick_until(Done done) {
    for (int i = 0; i < 1000 && !done(); ++i) frame_tick(engine());
    return engine().frame_counter;
  }
};

TEST_F(FrameClockTest, WaitsSoundsAndFilmsLastTheirTimeInFrames) {
  // Half a frame short of a second, so that its end falls well inside the 60th frame.
  write("one.ogg", vorbis_writer::vorbis_tone({.rate = 22050, .seconds = 119.0 / 120.0, .amplitude = 0.2}));
  const std::array<theora_writer::Rgb, 1> red = {{{200, 30, 30}}};
  write("film.ogv", theora_writer::solid_colours({.fps_numerator = 25, .frames = 8}, red));
  struct Case {
    const char* lua;
    uint32_t frames;
  };
  const Case cases[] = {
      {"qrSleep(2)", 120},
      {"qrSleep(0.5)", 30},
      {"qrFXPlayEx(14, 'one.ogg', 1, 0)", 60},
      // Its last frame, 7, is due 0.28 s after the first poll: in the film's 18th frame.
      {"qrCutscene('film.ogv')", 18},
  };
  for (const Case& c : cases) {
    const uint32_t before = engine().frame_counter;
    run(c.lua);
    EXPECT_EQ(engine().frame_counter - before, c.frames) << c.lua;
  }
}

TEST_F(FrameClockTest, TimersAndSubtitleCuesComeInTheFrameOfTheirTime) {
  ASSERT_TRUE(
      write_file_atomically(dir_ / "talk.srt", std::string_view("1\n00:00:01,500 --> 00:00:02,000\nhello\n")).ok());
  room_with_timer(2, "fire");
  run("function fire() fired = true end qrLoadSubtitle('talk.srt')");
  EXPECT_EQ(tick_until([&] { return !engine().message_history.empty(); }), 90u);
  EXPECT_EQ(tick_until([&] { return bytes("tostring(fired)") == "true"; }), 120u);
}

TEST_F(FrameClockTest, ASnapDueWhenATimersWaitReturnsIsWritten) {
  // The timer fires in frame 60; its half-second wait ticks frames 60 to 89, so the frame that ran
  // the timer ends as frame 90.
  const std::filesystem::path in_wait = dir_ / "in_wait.png", at_return = dir_ / "at_return.png",
                              after = dir_ / "after.png";
  start_automated({{60, in_wait.string()}, {90, at_return.string()}, {91, after.string()}});
  room_with_timer(1, "pause");
  run("function pause() qrSleep(0.5) end");
  testing::LogCapture log;
  EXPECT_EQ(tick_until([&] { return engine().frame_counter >= 91; }), 91u);
  for (const auto& path : {in_wait, at_return, after}) EXPECT_TRUE(std::filesystem::exists(path)) << path;
  EXPECT_TRUE(engine_lines(log, "ERROR").empty()) << engine_lines(log, "ERROR")[0];
}

}  // namespace
}  // namespace quorin
