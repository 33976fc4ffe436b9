/*
 * Runs the channel operations against a SharedMixer with no audio device, then checks the channel
 * fields, the public queries and the captured log. Sound time moves only when a test calls the
 * fixture's mix, which pulls stereo frames out of the mixer, so ends, loops and fades can be
 * checked to the frame. Sounds are Vorbis files encoded in memory and handed to load_sound as
 * bytes, as a reader callback, or as nullopt for a file that could not be read.
 */
#include "audio/channel_ops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/log_capture.h"
#include "vorbis_writer/vorbis_writer.h"

namespace quorin::audio {
namespace {

using quorin::testing::LogCapture;

// The half-second tone is encoded once and copied out to its callers; other lengths are encoded on
// each call. Comparing doubles with == is sound here because 0.5 is exact in binary.
std::vector<std::uint8_t> tone(double seconds = 0.5) {
  static const auto bytes = vorbis_writer::vorbis_tone({.rate = 22050, .seconds = 0.5, .amplitude = 0.5});
  if (seconds == 0.5) return bytes;
  return vorbis_writer::vorbis_tone({.rate = 22050, .seconds = seconds, .amplitude = 0.5});
}

class ChannelOps : public ::testing::Test {
 protected:
  // The reference is to the slot, not to the sound in it, so it stays valid and shows the new
  // state after an unload, a free or another load.
  Channel& channel(std::size_t ch) { return shared.mixer.channels[ch]; }
  std::vector<float> mix(std::size_t frames) {
    std::vector<float> out(frames * 2);
    // mix_output takes the bare mixer, so the caller has to hold the lock that guards it.
    std::lock_guard lock(shared.mutex);
    mix_output(shared.mixer, out, 2);
    return out;
  }

  SharedMixer shared;
  LogCapture log{"debug"};
};

TEST_F(ChannelOps, LoadSetsUpAnIdleChannel) {
  // These calls reach the channel before it has a sound. The load below keeps the volume but
  // clears the fade and the loop flag, and the earlier play request does not start the new sound.
  set_sound_volume(shared, 2, 0.6f);
  fade_out_sound(shared, 2, 3);
  play_sound(shared, 2, true);
  load_sound(shared, 2, "track-left.ogg", tone());
  const Channel& c = channel(2);
  EXPECT_TRUE(c.loaded);
  EXPECT_FALSE(c.playing);
  EXPECT_FALSE(c.looped);
  EXPECT_EQ(c.name, "track-left.ogg");
  EXPECT_FLOAT_EQ(c.pan, -0.7f);
  EXPECT_FLOAT_EQ(c.volume, 0.6f);
  EXPECT_EQ(c.fade_out_secs, 0u);
  EXPECT_FLOAT_EQ(c.duration, 0.5f);
  EXPECT_EQ(c.position, 0.0);
  EXPECT_TRUE(log.lines().empty());

  for (std::uint64_t ch : {1, 3, 13}) load_sound(shared, ch, "x.ogg", tone());
  EXPECT_FLOAT_EQ(channel(1).pan, 0.0f);
  EXPECT_FLOAT_EQ(channel(3).pan, 0.7f);
  EXPECT_FLOAT_EQ(channel(13).pan, 0.0f);
}

TEST_F(ChannelOps, BadFilesAreLoggedAndLeaveTheChannelAlone) {
  const auto good = tone();
  struct Case {
    const char* name;
    // nullopt stands for a file that could not be read, an empty vector for one that was read but
    // holds nothing; the two give different warnings.
    std::optional<std::vector<std::uint8_t>> bytes;
    const char* line;
  };
  const Case cases[] = {
      {"missing.ogg", std::nullopt, "WARN quorin::audio Load: file missing.ogg not loaded"},
      {"empty.ogg", std::vector<std::uint8_t>{}, "WARN quorin::audio Load: empty.ogg is not a valid Ogg/Vorbis file"},
      {"text.ogg", std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'},
       "WARN quorin::audio Load: text.ogg is not a valid Ogg/Vorbis file"},
      {"cut.ogg", std::vector<std::uint8_t>(good.begin(), good.begin() + 100),
       "WARN quorin::audio Load: cut.ogg is not a valid Ogg/Vorbis file"},
  };
  for (const Case& c : cases) {
    log.clear();
    load_sound(shared, 5, c.name, c.bytes);
    EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
    EXPECT_FALSE(is_sound_loaded(shared, 5));
    EXPECT_EQ(channel(5).name, "");
  }
}

TEST_F(ChannelOps, LoadIntoALoadedChannelOrWithoutANameDoesNothing) {
  load_sound(shared, 4, "first.ogg", tone());
  play_sound(shared, 4, false);
  int reads = 0;
  // If this reader were called it would return nullopt, which logs a warning. The zero count and
  // the empty log therefore both show that load_sound gave up before reading.
  const SoundReader counting = [&reads](std::string_view) {
    ++reads;
    return std::optional<std::vector<std::uint8_t>>{};
  };
  load_sound(shared, 4, "second.ogg", counting);
  load_sound(shared, 6, "", counting);
  EXPECT_EQ(reads, 0);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(channel(4).name, "first.ogg");
  EXPECT_TRUE(is_sound_playing(shared, 4));

  // Replacing a playing sound takes a free first.
  free_sound(shared, 4);
  load_sound(shared, 4, "second.ogg", tone(1.0));
  EXPECT_EQ(channel(4).name, "second.ogg");
  EXPECT_FALSE(is_sound_playing(shared, 4));
  EXPECT_FLOAT_EQ(channel(4).duration, 1.0f);
}

TEST_F(ChannelOps, InvalidChannelsAreIgnoredButTheFileIsStillRead) {
  // Cut to 32 bits this number becomes 1, a valid channel, so the range check has to see the full
  // 64-bit value.
  const std::uint64_t wraps_to_one = (std::uint64_t{1} << 32) + 1;
  for (std::uint64_t ch : {std::uint64_t{0}, std::uint64_t{18}, wraps_to_one}) {
    log.clear();
    load_sound(shared, ch, "nothing.ogg", std::nullopt);
    EXPECT_TRUE(log.contains("WARN quorin::audio Load: file nothing.ogg not loaded")) << ch;
    load_sound(shared, ch, "tone.ogg", tone());
    play_sound(shared, ch, true);
    set_sound_volume(shared, ch, 0.2f);
    fade_in_sound(shared, ch, 2);
    EXPECT_FALSE(is_sound_loaded(shared, ch));
    EXPECT_FALSE(is_sound_playing(shared, ch));
    EXPECT_EQ(sound_time(shared, ch, TIME_TOTAL), 0);
    const ChannelSnapshot s = channel_snapshot(shared, ch);
    EXPECT_EQ(s.name, "");
    // An invalid channel reports volume 0, unlike a valid idle one, which reports 1.
    EXPECT_EQ(s.volume, 0.0f);
    EXPECT_EQ(s.target_volume, 0.0f);
    EXPECT_FALSE(s.loaded || s.playing || s.looped);
  }
  // Looks through the slots themselves in case a bad number landed on a real channel, as the
  // wrapped one would on channel 1. A stray call would show as a volume of 0.2, or 0 from the
  // fade-in.
  for (const Channel& c : shared.mixer.channels) {
    EXPECT_FALSE(c.loaded);
    EXPECT_FALSE(c.looped);
    EXPECT_EQ(c.volume, 1.0f);
  }
}

TEST_F(ChannelOps, PlayLoopRewindUnloadAndFree) {
  // Without a sound the loop flag is stored, but the channel does not count as playing.
  play_sound(shared, 8, true);
  EXPECT_TRUE(channel(8).looped);
  EXPECT_FALSE(is_sound_playing(shared, 8));

  load_sound(shared, 8, "steps.ogg", tone());
  play_sound(shared, 8, false);
  const auto first = mix(500);
  EXPECT_GT(channel(8).position, 0.0);
  // Rewinding also stops the sound, so it takes another play to hear it from the start.
  rewind_sound(shared, 8);
  EXPECT_FALSE(is_sound_playing(shared, 8));
  EXPECT_EQ(channel(8).position, 0.0);
  play_sound(shared, 8, false);
  EXPECT_EQ(mix(500), first) << "a rewound sound starts over";

  set_sound_volume(shared, 8, 0.3f);
  // Unloading drops the decoder and the name but leaves the volume and the old duration in place,
  // so a duration alone does not mean that a sound is loaded.
  unload_sound(shared, 8);
  const Channel& c = channel(8);
  EXPECT_FALSE(c.loaded || c.playing || c.decoder);
  EXPECT_EQ(c.name, "");
  EXPECT_FLOAT_EQ(c.target_volume, 0.3f);
  EXPECT_FLOAT_EQ(c.duration, 0.5f);

  load_sound(shared, 8, "steps.ogg", tone());
  play_sound(shared, 8, true);
  mix(100);
  free_sound(shared, 8);
  EXPECT_FALSE(c.loaded || c.playing || c.decoder);
  EXPECT_EQ(c.position, 0.0);
  EXPECT_EQ(c.name, "");
  EXPECT_EQ(mix(10), std::vector<float>(20, 0.0f));
}

TEST_F(ChannelOps, SoundsEndAndLoopThroughTheMixer) {
  load_sound(shared, 1, "once.ogg", tone());
  load_sound(shared, 7, "menu.ogg", tone());
  play_sound(shared, 1, false);
  play_sound(shared, 7, true);
  // Half a second is 22050 output frames. Ten more end the one-shot sound, which stays loaded, and
  // carry the loop ten frames into its second pass.
  mix(44100 / 2 + 10);
  EXPECT_FALSE(is_sound_playing(shared, 1));
  EXPECT_TRUE(is_sound_loaded(shared, 1));
  EXPECT_TRUE(is_sound_playing(shared, 7));
  EXPECT_NEAR(channel(7).position, 10.0 / 44100, 1e-9);
}

// The count outlives a single test, so a test that relies on it has to zero it first.
int vorbis_opens = 0;
std::unique_ptr<PacketSource> counting_vorbis(const SoundBytes& file) {
  ++vorbis_opens;
  return open_vorbis_source(file);
}

// A wait on a sound lasts as many mixer frames as the sound, however often a short loop beside it
// restarts; the loop goes on seamlessly from its first sample without a new decoder.
TEST_F(ChannelOps, WaitBesideAShortLoopEndsOnTime) {
  vorbis_opens = 0;
  // The loop is 44 frames long, so it restarts about 23 times in each block of 1024.
  load_sound(shared, 14, "drip.ogg", vorbis_writer::vorbis_tone({.rate = 44100, .seconds = 44.0 / 44100.0}),
             counting_vorbis);
  load_sound(shared, 13, "voice.ogg", tone(3.0));
  play_sound(shared, 14, true);
  play_sound(shared, 13, false);
  constexpr std::size_t BLOCK = 1024;
  std::size_t mixed = 0;
  std::vector<float> loop_out;
  while (is_sound_playing(shared, 13)) {
    const auto out = mix(BLOCK);
    for (std::size_t j = 0; j < BLOCK; ++j) loop_out.push_back(out[2 * j]);
    mixed += BLOCK;
    // Stops the test after four seconds of output if the voice fails to end.
    ASSERT_LT(mixed, 4u * 44100u);
  }
  // 3 s at 22050 Hz is 132300 frames at 44100 Hz; the frame after the last one ends the sound.
  EXPECT_EQ(mixed, (132300 / BLOCK + 1) * BLOCK);
  EXPECT_NEAR(channel(13).position, 3.0, 1e-9);
  EXPECT_EQ(sound_time(shared, 13, TIME_ELAPSED), 3);
  EXPECT_TRUE(is_sound_playing(shared, 14));
  // The voice was loaded through the default opener, so this counts the loop's decoder alone.
  EXPECT_EQ(vorbis_opens, 1);
  // The voice is silent from its end on, so every 44 frames of the mix repeat the loop's first 44.
  const std::size_t quiet = 132300 + 1;
  for (std::size_t j = quiet; j + 44 < loop_out.size(); ++j) {
    ASSERT_EQ(loop_out[j], loop_out[quiet + (j - quiet) % 44]) << "frame " << j;
  }
}

TEST_F(ChannelOps, Fades) {
  load_sound(shared, 9, "fx.ogg", tone());
  set_sound_volume(shared, 9, 0.8f);
  fade_in_sound(shared, 9, 1);
  EXPECT_EQ(channel(9).volume, 0.0f);
  channel(9).volume = 0.3f;  // partway in
  // A fade-out that interrupts a fade-in starts from the volume reached so far, which avoids a
  // jump up to the target of 0.8.
  fade_out_sound(shared, 9, 2);
  EXPECT_FLOAT_EQ(channel(9).volume, 0.3f);
  EXPECT_EQ(channel(9).fade_in_secs, 0u);
  EXPECT_EQ(channel(9).fade_out_secs, 2u);

  fade_out_sound(shared, 9, 1);  // no fade-in running: starts from the target
  EXPECT_FLOAT_EQ(channel(9).volume, 0.8f);

  play_sound(shared, 9, true);
  set_sound_volume(shared, 9, 0.5f);
  // 110 frames are one fade tick at 44100 Hz, and a one-second fade moves 1/400 = 0.0025 per tick.
  // Nothing was mixed earlier in this test, so exactly one tick falls due.
  mix(110);
  EXPECT_FLOAT_EQ(channel(9).volume, 0.5f - 0.0025f) << "the fade-out goes on from the new volume";

  fade_in_sound(shared, 9, 0);
  mix(1000);
  EXPECT_EQ(channel(9).volume, 0.0f) << "a zero-second fade-in leaves the channel silent";
}

TEST_F(ChannelOps, SoundTimeModes) {
  load_sound(shared, 13, "voice.ogg", tone());
  Channel& c = channel(13);
  c.duration = 10.4f;
  c.position = 2.5;
  // The difference is rounded, not its parts: 10.4 - 2.5 = 7.9 gives 8, whereas the rounded total
  // and elapsed times would give 10 - 3 = 7.
  EXPECT_EQ(sound_time(shared, 13, TIME_REMAINING), 8);
  EXPECT_EQ(sound_time(shared, 13, TIME_ELAPSED), 3);
  EXPECT_EQ(sound_time(shared, 13, TIME_TOTAL), 10);
  // A mode that is not known is answered with the total.
  EXPECT_EQ(sound_time(shared, 13, -5), 10);
  c.position = 12.0;
  // Past the end the remaining time goes negative instead of stopping at zero: 10.4 - 12 = -1.6,
  // rounded to -2.
  EXPECT_EQ(sound_time(shared, 13, TIME_REMAINING), -2);
  c.duration = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(sound_time(shared, 13, TIME_TOTAL), 0);
  c.duration = 1e30f;
  EXPECT_EQ(sound_time(shared, 13, TIME_TOTAL), std::numeric_limits<std::int32_t>::max());
}

// Converting a NaN or an out-of-range double to an integer is undefined in C++, so those inputs
// need an answer before the cast.
TEST(RoundSeconds, HalvesAwayFromZeroSaturatedNanZero) {
  const std::pair<double, std::int32_t> cases[] = {
      {2.5, 3},
      {-2.5, -3},
      {2.4999, 2},
      {0.0, 0},
      {3e9, std::numeric_limits<std::int32_t>::max()},
      {-3e9, std::numeric_limits<std::int32_t>::min()},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {std::numeric_limits<double>::infinity(), std::numeric_limits<std::int32_t>::max()},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(round_seconds(in), out) << in;
}

TEST_F(ChannelOps, SnapshotsAndMixVolumes) {
  const ChannelSnapshot idle = channel_snapshot(shared, 5);
  EXPECT_EQ(idle.volume, 1.0f);
  EXPECT_EQ(idle.target_volume, 1.0f);

  load_sound(shared, 5, "rain.ogg", tone());
  play_sound(shared, 5, true);
  fade_out_sound(shared, 5, 4);
  const ChannelSnapshot s = channel_snapshot(shared, 5);
  EXPECT_EQ(s.name, "rain.ogg");
  EXPECT_TRUE(s.loaded && s.playing && s.looped);
  EXPECT_EQ(s.fade_out_secs, 4u);

  // The arguments are tenths for music, voice and effects. Channels 1 to 7 take the first, 13 the
  // second and the rest, channel 0 included, the third.
  const auto groups = group_volumes(7, 3, 5);
  for (std::size_t ch = 0; ch < CHANNEL_COUNT; ++ch) {
    const float expected = (ch >= 1 && ch <= 7) ? 0.7f : ch == 13 ? 0.3f : 0.5f;
    EXPECT_FLOAT_EQ(groups[ch], expected) << "channel " << ch;
  }
  set_mix_volumes(shared, 0.5f, groups);
  EXPECT_EQ(shared.mixer.master_volume, 0.5f);
  EXPECT_EQ(shared.mixer.group_volume, groups);
}

}  // namespace
}  // namespace quorin::audio
