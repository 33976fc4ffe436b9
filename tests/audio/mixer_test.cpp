/*
 * Feeds hand-built mixers with synthetic PCM whose samples are known, so that expected output can
 * be worked out by arithmetic. For each output frame the mixer reads every playing channel but
 * channel 0 at its own rate with linear interpolation, applies pan, volume and group volume, sums,
 * applies the master volume, clips and lays the result out for the device. Fades step once per
 * tick, counted in output frames. Tests set channel fields directly, without a lock, and repeated
 * mix calls carry on from the state the last one left.
 */
#include "audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "synthetic_source.h"

namespace quorin::audio {
namespace {

using testing::playing_channel;
using testing::synthetic_pcm;

constexpr std::int16_t HALF = 16384;  // 0.5 exactly

// The buffer starts at -9, which lies outside the clipped range of -1 to 1, so a sample that
// mix_output fails to write stands out.
std::vector<float> mix(Mixer& mixer, std::size_t frames, std::uint16_t device_channels = 2) {
  std::vector<float> out(frames * device_channels, -9.0f);
  mix_output(mixer, out, device_channels);
  return out;
}

std::vector<std::int16_t> constant(std::size_t frames, std::int16_t value) {
  return std::vector<std::int16_t>(frames, value);
}

TEST(Mixer, HalfRateSourceRepeatsEachFrameWithAnInterpolatedSecond) {
  Mixer mixer;
  mixer.channels[1] = playing_channel(synthetic_pcm(1, 22050, {0, 8192, 16384, 24576}, 2));
  const auto out = mix(mixer, 10);
  // Each output frame moves half a source frame. Frame 7 reads position 3.5, where no later sample
  // exists to blend with, so it holds 0.75; frame 8 reaches position 4 and ends the sound.
  const float expected[] = {0, .125f, .25f, .375f, .5f, .625f, .75f, .75f, 0, 0};
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_FLOAT_EQ(out[2 * i], expected[i]) << "frame " << i;
    EXPECT_FLOAT_EQ(out[2 * i + 1], expected[i]) << "frame " << i;
  }
  const Channel& ch = mixer.channels[1];
  EXPECT_FALSE(ch.playing);
  EXPECT_TRUE(ch.loaded);
  EXPECT_TRUE(ch.decoder.has_value());
  // The position stops at the end of the sound: eight frames were played, and the two silent ones
  // do not count.
  EXPECT_DOUBLE_EQ(ch.position, 8.0 / 44100.0);
}

TEST(Mixer, RampAtAFractionalRateStaysARampAcrossPacketBoundaries) {
  // Linear interpolation reproduces a ramp exactly, so any slip in the read position or at a packet
  // boundary shows.
  std::vector<std::int16_t> ramp(3000);
  for (std::size_t k = 0; k < ramp.size(); ++k) ramp[k] = static_cast<std::int16_t>(k * 10);
  Mixer mixer;
  mixer.channels[4] = playing_channel(synthetic_pcm(1, 48000, ramp, 37));
  // The last frame reads near source position 2938, short of the 3000 in the ramp, so the end of
  // the sound plays no part. A slip of one source frame would be off by 10/32768, about 0.0003,
  // well above the tolerance.
  const std::size_t frames = 2700;
  const auto out = mix(mixer, frames);
  for (std::size_t j = 0; j < frames; ++j) {
    const double source_pos = static_cast<double>(j) * 48000.0 / 44100.0;
    ASSERT_NEAR(out[2 * j], source_pos * 10.0 / 32768.0, 2e-5) << "frame " << j;
  }
}

TEST(Mixer, StereoSourceKeepsItsSidesAndWiderSourcesLoseTheRest) {
  Mixer mixer;
  // The pan is set to show that stereo sources ignore it: the sides come out at their full 0.5 and
  // -0.5.
  mixer.channels[1] = playing_channel(synthetic_pcm(2, 44100, {HALF, -HALF, HALF, -HALF}), -0.7f);
  // The third sample of each frame is close to full scale, so mixing it into either side would be
  // obvious.
  mixer.channels[5] = playing_channel(synthetic_pcm(3, 44100, {8192, 4096, 32767, 8192, 4096, 32767}));
  const auto out = mix(mixer, 1);
  EXPECT_FLOAT_EQ(out[0], 0.5f + 0.25f);
  EXPECT_FLOAT_EQ(out[1], -0.5f + 0.125f);
}

TEST(Mixer, PanLawOnMonoSources) {
  struct Case {
    float pan;
    float left;
    float right;
  };
  // Off centre the gains are the cosine and sine of (pan + 1) * 45 degrees. For -0.7 that is 13.5
  // degrees, giving 0.97237 and 0.23345. The same formula would give 0.707 at the centre, so the
  // expected 1.0 there is a case of its own.
  const Case cases[] = {
      {-0.7f, 0.97237f, 0.23345f}, {0.7f, 0.23345f, 0.97237f},
      {0.0f, 1.0f, 1.0f},  // centre is full on both sides, not -3 dB
      {-1.0f, 1.0f, 0.0f},         {1.0f, 0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    Mixer mixer;
    mixer.channels[2] = playing_channel(synthetic_pcm(1, 44100, constant(4, HALF)), c.pan);
    const auto out = mix(mixer, 1);
    EXPECT_NEAR(out[0], 0.5f * c.left, 1e-5) << "pan " << c.pan;
    EXPECT_NEAR(out[1], 0.5f * c.right, 1e-5) << "pan " << c.pan;
  }
}

TEST(Mixer, DeviceLayouts) {
  Mixer mixer;
  mixer.channels[1] = playing_channel(synthetic_pcm(2, 44100, {HALF, 0, HALF, 0, HALF, 0, HALF, 0}));
  const auto mono = mix(mixer, 1, 1);
  // A mono device gets the average of both sides, (0.5 + 0) / 2.
  EXPECT_FLOAT_EQ(mono[0], 0.25f);
  const auto six = mix(mixer, 1, 6);
  EXPECT_EQ(six, (std::vector<float>{0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}));
  // A block that ends inside a frame still gets that frame's first samples.
  std::vector<float> partial(8, -9.0f);
  // Eight samples are one full frame of six and two samples of the next. The cut frame still uses
  // up a source frame, the last of the four.
  mix_output(mixer, partial, 6);
  EXPECT_EQ(partial, (std::vector<float>{0.5f, 0, 0, 0, 0, 0, 0.5f, 0}));

  Mixer idle;
  const auto silence = mix(idle, 64, 2);
  EXPECT_EQ(silence, std::vector<float>(128, 0.0f));
}

TEST(Mixer, GainClampsVolumeAndScalesByGroupAndMaster) {
  struct Case {
    float volume;
    float group;
    float master;
    float expected;
  };
  // Volume is held to the range 0 to 1, and a NaN in the volume or the master counts as silence,
  // so it cannot spread into the sum. The row with three factors at work is 0.5 * 0.5 * 0.4 = 0.1.
  const Case cases[] = {
      {1.0f, 1.0f, 1.0f, 0.5f},
      {1.5f, 1.0f, 1.0f, 0.5f},
      {-0.5f, 1.0f, 1.0f, 0.0f},
      {std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f, 0.0f},
      {0.5f, 0.4f, 1.0f, 0.1f},
      {1.0f, 1.0f, 0.5f, 0.25f},
      {1.0f, 1.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f},
  };
  for (const Case& c : cases) {
    Mixer mixer;
    mixer.channels[9] = playing_channel(synthetic_pcm(1, 44100, constant(4, HALF)));
    mixer.channels[9].volume = c.volume;
    mixer.group_volume[9] = c.group;
    mixer.master_volume = c.master;
    const auto out = mix(mixer, 1);
    EXPECT_FLOAT_EQ(out[0], c.expected) << c.volume << " " << c.group << " " << c.master;
  }
}

TEST(Mixer, EachChannelUsesItsOwnGroupVolume) {
  Mixer mixer;
  // Steps of 1/32 are exact in a float and differ for each channel, so reading a neighbour's group
  // volume would fail the comparison.
  for (std::size_t k = 0; k < CHANNEL_COUNT; ++k) mixer.group_volume[k] = static_cast<float>(k) / 32.0f;
  for (std::size_t k = 1; k < CHANNEL_COUNT; ++k) {
    Mixer one;
    one.group_volume = mixer.group_volume;
    one.channels[k] = playing_channel(synthetic_pcm(2, 44100, {HALF, HALF}));
    EXPECT_FLOAT_EQ(mix(one, 1)[0], 0.5f * static_cast<float>(k) / 32.0f) << "channel " << k;
  }
  // Channel 0 is never mixed, even when something sets it playing.
  mixer.channels[0] = playing_channel(synthetic_pcm(1, 44100, {HALF}));
  // The loop above gave channel 0 a group volume of 0, which would hide it even if it were mixed.
  mixer.group_volume[0] = 1.0f;
  EXPECT_FLOAT_EQ(mix(mixer, 1)[0], 0.0f);
  EXPECT_TRUE(mixer.channels[0].playing);
}

TEST(Mixer, LoudChannelsClipAfterTheMasterVolume) {
  Mixer mixer;
  for (std::size_t k : {1, 8, 14}) {
    mixer.channels[k] = playing_channel(synthetic_pcm(1, 44100, constant(4, 24576)));  // 0.75 each
  }
  mixer.channels[15] = playing_channel(synthetic_pcm(1, 44100, constant(4, -32768)));  // exactly -1
  EXPECT_FLOAT_EQ(mix(mixer, 1)[0], 1.0f);                                             // 1.25 clipped
  mixer.master_volume = 0.5f;
  // 1.25 * 0.5 = 0.625 shows that the sum is scaled before it is clipped; clipping first would
  // give 0.5.
  EXPECT_FLOAT_EQ(mix(mixer, 1)[0], 0.625f);
  for (std::size_t k : {1, 8, 14}) mixer.channels[k].playing = false;
  mixer.master_volume = 2.0f;
  EXPECT_FLOAT_EQ(mix(mixer, 1)[0], -1.0f);
}

TEST(Mixer, TickFramesFollowTheRate) {
  // A tick is 1/400 of a second in whole frames: 44100 / 400 = 110.25 gives 110. At very low rates
  // the result would be 0, so it is held to at least 1.
  EXPECT_EQ(tick_frames_for(44100), 110u);
  EXPECT_EQ(tick_frames_for(48000), 120u);
  EXPECT_EQ(tick_frames_for(22050), 55u);
  EXPECT_EQ(tick_frames_for(8), 1u);
  Mixer mixer;
  set_output_rate(mixer, 48000);
  EXPECT_EQ(mixer.output_rate, 48000u);
  EXPECT_EQ(mixer.tick_frames, 120u);
}

TEST(Mixer, OneSecondFadeOutReachesZeroAfter401TicksAndKeepsPlaying) {
  Mixer mixer;
  mixer.channels[1] = playing_channel(synthetic_pcm(1, 44100, constant(44100 * 2, HALF)));
  mixer.channels[1].fade_out_secs = 1;
  // Each tick takes off 0.0025, so 200 ticks reach one half. After 400 ticks rounding in the float
  // sums leaves a tiny remainder, and the 401st tick brings the volume to exactly 0.
  mix(mixer, 110 * 200);
  EXPECT_NEAR(mixer.channels[1].volume, 0.5f, 1e-5);
  mix(mixer, 110 * 200);
  EXPECT_LE(mixer.channels[1].volume, 1e-5f);
  EXPECT_GT(mixer.channels[1].volume, 0.0f);
  mix(mixer, 110);
  EXPECT_EQ(mixer.channels[1].volume, 0.0f);
  // A finished fade-out neither stops the channel nor clears its settings; the sound runs on in
  // silence.
  EXPECT_TRUE(mixer.channels[1].playing);
  EXPECT_EQ(mixer.channels[1].fade_out_secs, 1u);
  EXPECT_EQ(mixer.channels[1].target_volume, 1.0f);
  EXPECT_EQ(mix(mixer, 1)[0], 0.0f);
}

TEST(Mixer, FadeStepsOnceEveryTickAndTheOutputFollows) {
  Mixer mixer;
  mixer.channels[1] = playing_channel(synthetic_pcm(1, 44100, constant(1000, HALF)));
  mixer.channels[1].fade_out_secs = 2;
  const auto out = mix(mixer, 111);
  EXPECT_FLOAT_EQ(out[2 * 109], 0.5f);  // the tick comes after the 110th frame is mixed
  // A two-second fade moves 1 / (400 * 2) = 0.00125 per tick.
  EXPECT_FLOAT_EQ(out[2 * 110], 0.5f * (1.0f - 0.00125f));
}

TEST(Mixer, FadeInStopsExactlyAtItsTarget) {
  Mixer mixer;
  mixer.channels[1] = playing_channel(synthetic_pcm(1, 44100, constant(110 * 210, HALF)));
  Channel& ch = mixer.channels[1];
  ch.volume = 0.0f;
  ch.target_volume = 0.5f;
  ch.fade_in_secs = 1;
  // The fade time is for the full range from 0 to 1, so a target of 0.5 is reached in half of it.
  // 199 ticks give 0.4975, and the next two would overshoot without the stop at the target.
  mix(mixer, 110 * 199);
  EXPECT_LT(ch.volume, 0.5f);
  mix(mixer, 110 * 2);
  EXPECT_EQ(ch.volume, 0.5f);
  mix(mixer, 110 * 5);
  EXPECT_EQ(ch.volume, 0.5f);
  // The fade length stays set after the target is reached, so the volume holds because of the
  // target and not because the fade was cleared.
  EXPECT_EQ(ch.fade_in_secs, 1u);
}

TEST(Mixer, FadesOnlyMoveWhilePlaying) {
  Mixer mixer;
  mixer.channels[1] = playing_channel(synthetic_pcm(1, 44100, constant(1000, HALF)));
  mixer.channels[1].playing = false;
  mixer.channels[1].fade_out_secs = 1;
  // 1000 frames are nine ticks, enough to show a fade that moved on a stopped channel.
  mix(mixer, 1000);
  EXPECT_EQ(mixer.channels[1].volume, 1.0f);
}

TEST(Mixer, LoopRestartsInTheSameFrameItsEndIsReached) {
  Mixer mixer;
  mixer.channels[6] = playing_channel(synthetic_pcm(1, 44100, {8192, 16384, 24576}, 2));
  mixer.channels[6].looped = true;
  const auto out = mix(mixer, 3);
  // After exactly three frames the position still stands at the end. The restart happens when the
  // fourth frame asks for a sample, and that same frame already carries the first one, so the seam
  // has no silent frame.
  EXPECT_DOUBLE_EQ(mixer.channels[6].position, 3.0 / 44100.0);
  const auto seam = mix(mixer, 4);
  const float expected[] = {0.25f, 0.5f, 0.75f, 0.25f};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(seam[2 * i], expected[i]) << "frame " << i;
  EXPECT_FLOAT_EQ(out[0], 0.25f);
  EXPECT_TRUE(mixer.channels[6].playing);
  EXPECT_DOUBLE_EQ(mixer.channels[6].position, 1.0 / 44100.0);
}

// The mixer sums a chunk of frames per channel; how a caller cuts the output into blocks must not
// show in the samples or in any channel's state, fades and loops included.
TEST(Mixer, OutputAndStateDoNotDependOnBlockSize) {
  std::vector<std::int16_t> ramp(701);
  for (std::size_t k = 0; k < ramp.size(); ++k) ramp[k] = static_cast<std::int16_t>(k * 40 - 14000);
  // Mixing uses up the decoders and moves the fades, so each run needs a freshly built mixer.
  const auto build = [&ramp] {
    Mixer mixer;
    mixer.channels[1] = playing_channel(synthetic_pcm(1, 22050, ramp, 37));
    mixer.channels[1].fade_in_secs = 1;
    mixer.channels[1].volume = 0.0f;
    mixer.channels[1].target_volume = 0.8f;
    mixer.channels[2] = playing_channel(synthetic_pcm(1, 48000, ramp, 64), -0.7f);
    mixer.channels[2].looped = true;
    mixer.channels[2].fade_out_secs = 1;
    mixer.channels[4] = playing_channel(synthetic_pcm(2, 44100, ramp, 50));  // ends partway
    mixer.channels[9] = playing_channel(synthetic_pcm(3, 32000, ramp, 29));
    mixer.channels[9].looped = true;
    mixer.channels[14] = playing_channel(synthetic_pcm(1, 44100, {HALF, -HALF, 8192}, 2));  // a 3-frame loop
    mixer.channels[14].looped = true;
    mixer.channels[0].playing = true;  // never mixed, still fades
    mixer.channels[0].fade_out_secs = 1;
    mixer.channels[5].playing = true;  // playing with nothing loaded: fades too
    mixer.channels[5].fade_out_secs = 2;
    // Starting inside a tick puts the first fade step after 73 frames, so even blocks of 110
    // frames have a tick in their middle.
    mixer.tick_counter = 37;
    return mixer;
  };
  constexpr std::size_t FRAMES = 3000;
  const auto run = [&build](std::size_t block) {
    Mixer mixer = build();
    std::vector<float> out;
    for (std::size_t done = 0; done < FRAMES; done += block) {
      // The last block is cut short so that every run mixes exactly 3000 frames.
      const auto part = mix(mixer, std::min(block, FRAMES - done));
      out.insert(out.end(), part.begin(), part.end());
    }
    return std::pair{std::move(mixer), out};
  };
  const auto [one, one_out] = run(1);
  for (std::size_t block :
       {std::size_t{7}, std::size_t{110}, std::size_t{256}, std::size_t{257}, std::size_t{1000}, FRAMES}) {
    const auto [mixer, out] = run(block);
    // The floats must match exactly, so neither the order of the sums nor the moment of a fade
    // step may depend on where a block ends.
    ASSERT_EQ(out, one_out) << "block " << block;
    EXPECT_EQ(mixer.tick_counter, one.tick_counter) << "block " << block;
    for (std::size_t k = 0; k < CHANNEL_COUNT; ++k) {
      EXPECT_EQ(mixer.channels[k].volume, one.channels[k].volume) << "block " << block << " channel " << k;
      EXPECT_EQ(mixer.channels[k].position, one.channels[k].position) << "block " << block << " channel " << k;
      EXPECT_EQ(mixer.channels[k].playing, one.channels[k].playing) << "block " << block << " channel " << k;
    }
  }
  // 3037 frames counted: 27 ticks of 110.
  EXPECT_NEAR(one.channels[0].volume, 1.0f - 27 * 0.0025f, 1e-6);
  // Half the step of channel 0, since this fade takes two seconds. The counter keeps the rest:
  // 3037 - 27 * 110 = 67.
  EXPECT_NEAR(one.channels[5].volume, 1.0f - 27 * 0.00125f, 1e-6);
  EXPECT_EQ(one.tick_counter, 3037u % 110u);
  EXPECT_FALSE(one.channels[4].playing);
  EXPECT_TRUE(one.channels[14].playing);
}

int opened = 0;
std::unique_ptr<PacketSource> counting_opener(const SoundBytes& file) {
  ++opened;
  return testing::open_synthetic_source(file);
}

TEST(Mixer, LoopRestartsInPlaceWithoutANewSource) {
  opened = 0;
  Mixer mixer;
  // The decoder is built by hand to pass in the counting opener, so the flags that make the
  // channel play have to be set here too.
  mixer.channels[6].decoder = build_decoder(synthetic_pcm(1, 44100, {8192, 16384, 24576}, 2), counting_opener);
  mixer.channels[6].loaded = mixer.channels[6].playing = mixer.channels[6].looped = true;
  mix(mixer, 3);
  // Taken after one full pass, when the buffer has held the whole loop. The same address after a
  // thousand restarts shows that the storage was reused.
  const float* storage = mixer.channels[6].decoder->samples.data();
  const auto out = mix(mixer, 3000);  // a thousand restarts
  for (std::size_t i = 0; i < 3000; ++i) ASSERT_FLOAT_EQ(out[2 * i], 0.25f * static_cast<float>(i % 3 + 1)) << i;
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(mixer.channels[6].decoder->samples.data(), storage);
}

TEST(Mixer, LoopOfAStreamWithNothingInItStops) {
  Mixer mixer;
  mixer.channels[6] = playing_channel(synthetic_pcm(1, 44100, {}));
  mixer.channels[6].looped = true;
  // Restarting an empty stream yields no sample, so the channel has to stop; trying again until
  // one came would never finish.
  EXPECT_FLOAT_EQ(mix(mixer, 2)[0], 0.0f);
  EXPECT_FALSE(mixer.channels[6].playing);
  EXPECT_TRUE(mixer.channels[6].loaded);
}

TEST(Mixer, EndedChannelStartedAgainEndsAtTheNextMix) {
  Mixer mixer;
  mixer.channels[1] = playing_channel(synthetic_pcm(1, 44100, {HALF}));
  mix(mixer, 2);
  EXPECT_FALSE(mixer.channels[1].playing);
  // Setting the flag alone does not rewind. The decoder is still at its end, so the next mix finds
  // nothing, gives silence and clears the flag again.
  mixer.channels[1].playing = true;
  EXPECT_FLOAT_EQ(mix(mixer, 1)[0], 0.0f);
  EXPECT_FALSE(mixer.channels[1].playing);
}

TEST(Mixer, RejectsSourcesItCannotRead) {
  EXPECT_FALSE(build_decoder(synthetic_pcm(0, 44100, {}), testing::open_synthetic_source));
  EXPECT_FALSE(build_decoder(synthetic_pcm(1, 0, {}), testing::open_synthetic_source));
  EXPECT_FALSE(build_decoder(nullptr, testing::open_synthetic_source));
  // This source is as empty as the first two, so those were refused for having no channels or no
  // rate, not for having no samples.
  EXPECT_TRUE(build_decoder(synthetic_pcm(1, 8000, {}), testing::open_synthetic_source));
}

}  // namespace
}  // namespace quorin::audio
