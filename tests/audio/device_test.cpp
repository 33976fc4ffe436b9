// End to end through SDL's headless drivers: `disk` writes what the device would play, `dummy` plays
// silently at real-time pace (or, in runs that follow their frames, leaves the mixer to them), and
// an unknown driver leaves no device at all.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string_view>
#include <thread>

#include "audio/audio_output.h"
#include "audio/channel_ops.h"
#include "support/bounded_wait.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "vorbis_writer/vorbis_writer.h"

namespace quorin::audio {
namespace {

using quorin::testing::LogCapture;
using quorin::testing::TempDir;
using Clock = std::chrono::steady_clock;

void use_driver(const char* driver) { ::setenv("SDL_AUDIODRIVER", driver, 1); }

// Seconds until the channel stops playing; nothing when it still plays after the hang bound.
std::optional<double> play_until_done(SharedMixer& mixer, std::uint64_t ch) {
  const auto start = Clock::now();
  play_sound(mixer, ch, false);
  if (!quorin::testing::wait_until([&] { return !is_sound_playing(mixer, ch); })) return std::nullopt;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A device or the silent clock consumes the sound no faster than real time, however loaded the
// machine; a slow machine only makes it later, so there is no upper bound but the hang bound.
void expect_real_time_pace(std::optional<double> seconds, double length) {
  ASSERT_TRUE(seconds) << "the sound never ended";
  EXPECT_GT(*seconds, length - 0.1);
}

struct Capture {
  std::vector<float> left;
  std::vector<float> right;
};

// Plays a full-scale mono sine on `ch` through the disk driver and reads back the f32 frames.
Capture capture_tone(std::uint64_t ch, std::uint32_t volume, const std::array<std::uint32_t, 3>& groups) {
  TempDir dir;
  const auto raw = dir / "out.raw";
  use_driver("disk");
  ::setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  ::setenv("SDL_DISKAUDIODELAY", "1", 1);
  {
    auto output = start_audio();
    EXPECT_TRUE(output->has_stream());
    EXPECT_EQ(output->stream_kind(), StreamKind::F32);
    EXPECT_EQ(output->device_channels(), 2);
    set_mix_volumes(output->mixer(), static_cast<float>(volume) / 10.0f,
                    group_volumes(groups[0], groups[1], groups[2]));
    load_sound(output->mixer(), ch, "tone.ogg",
               vorbis_writer::vorbis_tone({.rate = 44100, .seconds = 0.5, .frequency = 441.0, .amplitude = 1.0}));
    EXPECT_TRUE(play_until_done(output->mixer(), ch)) << "the tone never ended";
  }
  std::ifstream in(raw, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Capture capture;
  for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
    float frame[2];
    std::memcpy(frame, bytes.data() + i, 8);
    capture.left.push_back(frame[0]);
    capture.right.push_back(frame[1]);
  }
  return capture;
}

float peak(const std::vector<float>& v) {
  float p = 0.0f;
  for (float s : v) p = std::max(p, std::abs(s));
  return p;
}

double rms(const std::vector<float>& v) {
  double sum = 0.0;
  for (float s : v) sum += double{s} * s;
  return std::sqrt(sum / static_cast<double>(v.size()));
}

TEST(AudioDevice, DiskCaptureHoldsTheToneAtItsLevel) {
  struct Case {
    std::uint64_t ch;
    std::uint32_t volume;
    std::array<std::uint32_t, 3> groups;  // music, voice, fx
    float left;
    float right;
  };
  const Case cases[] = {
      {1, 10, {10, 10, 10}, 1.0f, 1.0f}, {1, 5, {10, 10, 10}, 0.5f, 0.5f}, {1, 10, {4, 10, 10}, 0.4f, 0.4f},
      {13, 10, {0, 6, 0}, 0.6f, 0.6f},   {14, 10, {0, 0, 3}, 0.3f, 0.3f},  {2, 10, {10, 10, 10}, 0.97237f, 0.23345f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "channel " << c.ch << " volume " << c.volume);
    const Capture capture = capture_tone(c.ch, c.volume, c.groups);
    ASSERT_GT(capture.left.size(), 22050u);
    EXPECT_NEAR(peak(capture.left), c.left, 0.02f * c.left);
    EXPECT_NEAR(peak(capture.right), c.right, 0.02f * c.right);
    if (c.left == c.right) {
      EXPECT_EQ(capture.left, capture.right);
    } else {
      EXPECT_NEAR(rms(capture.left) / rms(capture.right), 4.1653, 0.01);
    }
  }
}

TEST(AudioDevice, DummyDriverPlaysAOneSecondSoundNoFasterThanRealTime) {
  use_driver("dummy");
  LogCapture log("debug");
  auto output = start_audio();
  ASSERT_TRUE(output->has_stream());
  EXPECT_FALSE(log.contains_fragment("audio disabled"));
  load_sound(output->mixer(), 14, "one.ogg", vorbis_writer::vorbis_silence(22050, 1, 1.0));
  expect_real_time_pace(play_until_done(output->mixer(), 14), 1.0);
}

TEST(AudioDevice, WithoutADeviceTheMixerRunsOnASilentClock) {
  use_driver("nonexistent");
  LogCapture log("info");
  auto output = start_audio();
  EXPECT_FALSE(output->has_stream());
  EXPECT_EQ(log.lines(), std::vector<std::string>{"WARN quorin::audio audio disabled: no output device"});
  EXPECT_EQ(output->mixer_handle()->mixer.output_rate, 44100u);
  load_sound(output->mixer(), 1, "one.ogg", vorbis_writer::vorbis_silence(48000, 2, 1.0));
  EXPECT_TRUE(is_sound_loaded(output->mixer(), 1));
  EXPECT_EQ(sound_time(output->mixer(), 1, TIME_TOTAL), 1);
  expect_real_time_pace(play_until_done(output->mixer(), 1), 1.0);
  on_audio_device_removed(*output, 0, false);  // not ours: there is no device
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST(AudioDevice, InRunsThatFollowTheFramesOnlyARealDeviceKeepsItsPace) {
  struct Case {
    const char* driver;
    bool follows_frames;
  };
  const Case cases[] = {{"dummy", true}, {"nonexistent", true}, {"disk", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driver);
    TempDir dir;
    use_driver(c.driver);
    ::setenv("SDL_DISKAUDIOFILE", (dir / "out.raw").c_str(), 1);
    auto output = start_audio(OutputPace::Frames);
    EXPECT_EQ(output->has_stream(), std::string_view(c.driver) != "nonexistent");
    ASSERT_EQ(output->follows_frames(), c.follows_frames);
    if (!c.follows_frames) continue;
    // Half a frame short of a second: it ends in the 60th frame.
    load_sound(output->mixer(), 14, "one.ogg", vorbis_writer::vorbis_silence(22050, 1, 119.0 / 120.0));
    play_sound(output->mixer(), 14, false);
    // Only the frames move it: a device pulling as well would end it early.
    for (int frame = 1; frame < 60; ++frame) {
      output->step_frame();
      ASSERT_TRUE(is_sound_playing(output->mixer(), 14)) << "ended in frame " << frame;
    }
    output->step_frame();
    EXPECT_FALSE(is_sound_playing(output->mixer(), 14));
  }
}

TEST(AudioDevice, RemovalOfOurDeviceIsLoggedOnce) {
  use_driver("dummy");
  auto output = start_audio();
  ASSERT_TRUE(output->has_stream());
  LogCapture log("info");
  on_audio_device_removed(*output, output->device_id(), true);
  on_audio_device_removed(*output, output->device_id() + 1, false);
  EXPECT_TRUE(log.lines().empty());
  on_audio_device_removed(*output, output->device_id(), false);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"ERROR quorin::audio audio stream error: device removed"});
}

}  // namespace
}  // namespace quorin::audio
