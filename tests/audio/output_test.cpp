/*
 * Checks the path from mixer to SDL output: how device formats map to stream kinds, how callbacks
 * turn mixed floats into device blocks, and how two clocks advance a mixer without a device. The
 * sounds are synthetic PCM, so the tests can predict sample values and the moment a channel stops
 * playing. SilentClock mixes alongside the test, which therefore reads the mixer under its mutex
 * or goes through the channel operations. FrameStepClock moves by explicit step calls instead.
 */
#include <SDL_audio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "audio/channel_ops.h"
#include "audio/output_callbacks.h"
#include "audio/sample_format.h"
#include "audio/silent_clock.h"
#include "synthetic_source.h"

namespace quorin::audio {
namespace {

TEST(SampleFormat, MapsEachSdlFormat) {
  struct Case {
    std::uint16_t format;
    // Holds a StreamKind where a stream takes the format directly, otherwise the name that the
    // UnsupportedFormat result must carry. Byte order does not change the kind, and an unknown
    // code such as 0x1234 is named by its hex value.
    std::variant<StreamKind, std::string> expected;
  };
  const Case cases[] = {
      {AUDIO_F32LSB, StreamKind::F32},
      {AUDIO_F32MSB, StreamKind::F32},
      {AUDIO_S16LSB, StreamKind::I16},
      {AUDIO_S16MSB, StreamKind::I16},
      {AUDIO_U8, "U8"},
      {AUDIO_S8, "I8"},
      {AUDIO_U16LSB, "U16"},
      {AUDIO_U16MSB, "U16"},
      {AUDIO_S32LSB, "I32"},
      {AUDIO_S32MSB, "I32"},
      {0x1234, "0x1234"},
  };
  for (const Case& c : cases) {
    const auto got = stream_for_format(c.format);
    if (const auto* kind = std::get_if<StreamKind>(&c.expected)) {
      // Leaves the test before std::get, which would throw on the wrong alternative.
      ASSERT_TRUE(std::holds_alternative<StreamKind>(got)) << c.format;
      EXPECT_EQ(std::get<StreamKind>(got), *kind);
      EXPECT_EQ(choose_stream(c.format), *kind);
    } else {
      ASSERT_TRUE(std::holds_alternative<UnsupportedFormat>(got)) << c.format;
      EXPECT_EQ(std::get<UnsupportedFormat>(got).name, std::get<std::string>(c.expected));
      EXPECT_EQ(choose_stream(c.format), StreamKind::F32) << "SDL converts what no stream takes";
    }
  }
  EXPECT_EQ(unsupported_format_error({"U16"}), "unsupported sample format U16");
}

TEST(OutputCallbacks, SixteenBitConversionTruncates) {
  // Scaling is by 32767 with the fraction dropped towards zero: 0.5 gives 16383.5 and so 16383.
  // Out-of-range input saturates, so -2.0 reaches -32768 while -1.0 stops at -32767, and NaN
  // becomes 0.
  const std::pair<float, std::int16_t> cases[] = {
      {1.0f, 32767}, {-1.0f, -32767}, {0.5f, 16383},   {-0.5f, -16383},
      {0.0f, 0},     {2.0f, 32767},   {-2.0f, -32768}, {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(to_i16_sample(in), out) << in;
}

TEST(OutputCallbacks, SixteenBitBlocksFollowTheDeviceBlockSize) {
  CallbackState state;
  state.mixer = std::make_shared<SharedMixer>();
  state.mixer->mixer.channels[1] =
      testing::playing_channel(testing::synthetic_pcm(1, 44100, std::vector<std::int16_t>(64, -32768)));
  // The sizes shrink and grow, so a work buffer left at an earlier block's size would show. These
  // 52 samples and the 8 below stay within the 64-sample sound.
  for (std::size_t n : {16u, 4u, 32u}) {
    // The fill of 99 exposes samples left unwritten. PCM of -32768 decodes to -1.0, which converts
    // to -32767.
    std::vector<std::int16_t> block(n, 99);
    state.fill_i16(block);
    EXPECT_EQ(state.work.size(), n);
    EXPECT_EQ(block, std::vector<std::int16_t>(n, -32767));
  }
  std::vector<std::uint8_t> bytes(8 * sizeof(float));
  // The length is in bytes, as SDL passes it: 32 bytes are 8 floats. The last one starts at zero,
  // so reading -1.0 there means the mix reached the end of the buffer.
  mix_f32_callback(&state, bytes.data(), static_cast<int>(bytes.size()));
  EXPECT_EQ(reinterpret_cast<float*>(bytes.data())[7], -1.0f);
}

TEST(SilentClock, AdvancesTheMixerAtItsRate) {
  auto shared = std::make_shared<SharedMixer>();
  set_output_rate(shared->mixer, 8000);
  // 800 frames at 8000 Hz last 0.1 s.
  shared->mixer.channels[1] =
      testing::playing_channel(testing::synthetic_pcm(1, 8000, std::vector<std::int16_t>(800, 1)));
  const auto start = std::chrono::steady_clock::now();
  {
    SilentClock clock(shared);
    for (;;) {
      // Sleeping before taking the lock leaves the clock time to mix between polls.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      std::lock_guard lock(shared->mutex);
      if (!shared->mixer.channels[1].playing) break;
      // Turns a stalled clock into a failure instead of an endless loop.
      ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    }
  }
  const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The bound allows 10 ms of slack below the nominal length. There is no tight upper bound,
  // because a busy machine may run late.
  EXPECT_GE(elapsed, 0.09) << "a 0.1 s sound does not end before its time";
}

TEST(FrameStepClock, ASoundEndsInTheStepThatReachesItsLength) {
  // Rates a sixtieth of which is whole or not: the remainders must add up to the second. The sound
  // lasts half a step less than a second, so 59 steps fall short of it and the 60th goes past.
  for (const std::uint32_t rate : {44100u, 22050u, 11025u, 8000u}) {
    SCOPED_TRACE(::testing::Message() << rate << " Hz");
    auto shared = std::make_shared<SharedMixer>();
    set_output_rate(shared->mixer, rate);
    // At 8000 Hz a step is 133.33 frames and the sound is 8000 - 66 = 7934 frames: 59 steps cover
    // about 7866 and 60 cover 8000.
    const std::vector<std::int16_t> samples(rate - rate / 120, 1);
    shared->mixer.channels[1] = testing::playing_channel(testing::synthetic_pcm(1, rate, samples));
    FrameStepClock clock(shared, 2);
    for (int step = 1; step < 60; ++step) {
      clock.step();
      ASSERT_TRUE(shared->mixer.channels[1].playing) << "ended in step " << step;
    }
    clock.step();
    EXPECT_FALSE(shared->mixer.channels[1].playing);
  }
}

TEST(SilentClock, ChannelOperationsRunWhileItMixes) {
  auto shared = std::make_shared<SharedMixer>();
  const auto pcm = testing::synthetic_pcm(2, 22050, std::vector<std::int16_t>(2000, 1000), 16);
  SilentClock clock(shared);
  for (int round = 0; round < 300; ++round) {
    // Cycles through channels 1 to 17. As 17 shares no factor with 2, 3 or 5, a channel meets
    // differing mixes of play flag, rewind and unload on successive visits.
    const std::uint64_t ch = 1 + round % 17;
    load_sound(*shared, ch, "loop.pcm", *pcm, testing::open_synthetic_source);
    play_sound(*shared, ch, round % 2 == 0);
    fade_in_sound(*shared, ch, 1);
    set_mix_volumes(*shared, 0.8f, group_volumes(5, 6, 7));
    // Gives the clock a chance to mix while this channel is in use.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    EXPECT_GE(sound_time(*shared, ch, TIME_ELAPSED), 0);
    if (round % 3 == 0) rewind_sound(*shared, ch);
    if (round % 5 == 0) unload_sound(*shared, ch);
    // In every fifth round the sound is already unloaded here, so free_sound has to accept both
    // states.
    free_sound(*shared, ch);
    EXPECT_FALSE(is_sound_loaded(*shared, ch));
  }
}

}  // namespace
}  // namespace quorin::audio
