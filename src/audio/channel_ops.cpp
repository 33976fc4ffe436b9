/*
 * The operations that the game's side performs on the mixer's channels while the audio thread may
 * be mixing. Each one takes the shared mutex briefly and refuses channel numbers out of range.
 * Slow work, such as reading a file, parsing its headers and decoding the first packet, is done
 * before the lock is taken, and the result is then installed or swapped in. Old decoders are moved
 * out where possible, to be destroyed after the lock is released. Loading fills a channel but
 * leaves it stopped; play_sound starts it.
 */
#include "audio/channel_ops.h"

#include "audio/duration_probe.h"
#include "base/log.h"

#include <cmath>
#include <limits>

namespace quorin::audio {
namespace {

using log::Target;

// Channel 0 has a slot in the array but is not usable through these operations.
bool valid(std::uint64_t ch) { return ch >= 1 && ch < CHANNEL_COUNT; }

// Channel 2 sits to the left and channel 3 to the right; the others are centred.
float pan_for(std::uint64_t ch) {
  if (ch == 2) return -0.7f;
  if (ch == 3) return 0.7f;
  return 0.0f;
}

// Runs `op` on the channel under the lock; nothing for an invalid number.
template <typename Op>
void with_channel(SharedMixer& shared, std::uint64_t ch, Op op) {
  if (!valid(ch)) return;
  std::lock_guard lock(shared.mutex);
  op(shared.mixer.channels[ch]);
}

// Reads a value under the lock; an invalid number gives T's default, so false, 0 or an empty
// snapshot.
template <typename T, typename Query>
T query_channel(SharedMixer& shared, std::uint64_t ch, Query query) {
  if (!valid(ch)) return T{};
  std::lock_guard lock(shared.mutex);
  return query(shared.mixer.channels[ch]);
}

// The first packet carries the decoder's one-off set-up (a few hundred microseconds), so it is decoded
// here rather than on the audio thread under the lock. What the mixer later reads is unchanged.
void prime(ChannelDecoder& decoder) { refill(decoder); }

void install(SharedMixer& shared, std::uint64_t ch, std::string_view name, ChannelDecoder decoder, float duration) {
  if (!valid(ch)) return;  // the decoder goes with this frame, outside the lock
  std::lock_guard lock(shared.mutex);
  Channel& c = shared.mixer.channels[ch];
  c.decoder = std::move(decoder);
  c.duration = duration;
  c.position = 0.0;
  c.pan = pan_for(ch);
  c.name = std::string(name);
  c.fade_in_secs = 0;
  c.fade_out_secs = 0;
  c.looped = false;
  // A volume set before loading lives on in target_volume, and any level left by an earlier fade
  // is dropped.
  c.volume = c.target_volume;
  c.loaded = true;
  c.playing = false;
}

}  // namespace

void load_sound(SharedMixer& shared, std::uint64_t ch, std::string_view name, const SoundReader& read,
                SourceOpener opener) {
  // A loaded channel keeps its sound: it must be unloaded or freed before another can be loaded.
  // Returning here also spares the read.
  if (name.empty() || is_sound_loaded(shared, ch)) return;
  std::optional<std::vector<std::uint8_t>> bytes = read ? read(name) : std::nullopt;
  if (!bytes) {
    log::warn(Target::Audio, "Load: file {} not loaded", name);
    return;
  }
  // Must come before the next statement, which moves the bytes into the decoder's shared buffer.
  const SoundProbe probe = probe_sound(*bytes);
  auto decoder = build_decoder(std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes)), opener);
  if (!decoder) {
    log::warn(Target::Audio, "Load: {} is not a valid Ogg/Vorbis file", name);
    return;
  }
  if (probe.layout_change_at) {
    log::warn(Target::Audio, "Load: {} changes its sample rate or channel count at {:.2f} s and plays only up to there",
              name, *probe.layout_change_at);
  }
  prime(*decoder);
  install(shared, ch, name, std::move(*decoder), probe.duration);
}

void load_sound(SharedMixer& shared, std::uint64_t ch, std::string_view name,
                std::optional<std::vector<std::uint8_t>> bytes, SourceOpener opener) {
  // The reader gives its bytes away, which works because the other overload calls it at most once.
  // If the channel is already loaded it is not called at all.
  load_sound(
      shared, ch, name, [&bytes](std::string_view) { return std::move(bytes); }, opener);
}

void play_sound(SharedMixer& shared, std::uint64_t ch, bool loop) {
  with_channel(shared, ch, [loop](Channel& c) {
    // The loop flag changes even when the sound is already playing, so a second call can turn
    // looping on or off without restarting it.
    c.looped = loop;
    if (c.loaded && !c.playing) c.playing = true;
  });
}

// Rewinds by building a fresh decoder from the same file in three steps: stop and take the file
// handle under the lock, build without it, then swap under it again.
void rewind_sound(SharedMixer& shared, std::uint64_t ch) {
  if (!valid(ch)) return;
  // The new decoder's header parse happens outside the lock; the file is shared, so copying its handle
  // is cheap.
  SoundBytes file;
  SourceOpener opener = nullptr;
  {
    std::lock_guard lock(shared.mutex);
    Channel& c = shared.mixer.channels[ch];
    // Stopped first, so the mixer does not play on from the old place while the new decoder is
    // built.
    c.playing = false;
    c.position = 0.0;
    if (!c.decoder) return;
    file = c.decoder->file;
    opener = c.decoder->opener;
  }
  auto fresh = build_decoder(file, opener);
  if (fresh) prime(*fresh);
  std::lock_guard lock(shared.mutex);
  Channel& c = shared.mixer.channels[ch];
  // Only when the channel still holds that same sound: another operation may have run in between.
  if (fresh && c.decoder && c.decoder->file == file) {
    // `fresh` now holds the old decoder. It was declared before the lock, so it is destroyed after
    // the unlock.
    std::swap(*c.decoder, *fresh);
    c.playing = false;
    c.position = 0.0;
  }
}

void unload_sound(SharedMixer& shared, std::uint64_t ch) {
  std::optional<ChannelDecoder> dropped;  // released after the lock
  with_channel(shared, ch, [&dropped](Channel& c) {
    dropped = std::move(c.decoder);
    // A moved-from optional still counts as holding a value, so it has to be emptied explicitly.
    c.decoder.reset();
    c.loaded = false;
    c.playing = false;
    c.name.clear();
  });
}

void free_sound(SharedMixer& shared, std::uint64_t ch) {
  std::optional<ChannelDecoder> dropped;
  with_channel(shared, ch, [&dropped](Channel& c) {
    // Unlike unload_sound, this leaves a channel that is not loaded untouched, and it also resets
    // the position.
    if (!c.loaded) return;
    dropped = std::move(c.decoder);
    c.decoder.reset();
    c.playing = false;
    c.position = 0.0;
    c.loaded = false;
    c.name.clear();
  });
}

// Sets the current level and the fade target together, so the change is immediate and later fades
// use the new level.
void set_sound_volume(SharedMixer& shared, std::uint64_t ch, float volume) {
  with_channel(shared, ch, [volume](Channel& c) {
    c.volume = volume;
    c.target_volume = volume;
  });
}

// Starts from silence and leaves target_volume alone, as the level to reach. Clearing the other
// fade keeps at most one of the two set.
void fade_in_sound(SharedMixer& shared, std::uint64_t ch, std::uint32_t seconds) {
  with_channel(shared, ch, [seconds](Channel& c) {
    c.fade_in_secs = seconds;
    c.volume = 0.0f;
    c.fade_out_secs = 0;
  });
}

void fade_out_sound(SharedMixer& shared, std::uint64_t ch, std::uint32_t seconds) {
  with_channel(shared, ch, [seconds](Channel& c) {
    // A fade-out that interrupts a fade-in starts from the level reached, without a jump: with a
    // target of 0.8 and a volume of 0.3 it starts at 0.3. Otherwise it starts from the full
    // target.
    if (c.fade_in_secs == 0) c.volume = c.target_volume;
    c.fade_out_secs = seconds;
    c.fade_in_secs = 0;
  });
}

bool is_sound_loaded(SharedMixer& shared, std::uint64_t ch) {
  return query_channel<bool>(shared, ch, [](const Channel& c) { return c.loaded; });
}

bool is_sound_playing(SharedMixer& shared, std::uint64_t ch) {
  return query_channel<bool>(shared, ch, [](const Channel& c) { return c.playing; });
}

// Rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3. NaN gives 0, and values beyond
// the range, infinities included, are clamped, because converting them to an integer would be
// undefined.
std::int32_t round_seconds(double seconds) {
  if (std::isnan(seconds)) return 0;
  const double r = std::round(seconds);
  if (r >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  if (r <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(r);
}

std::int32_t sound_time(SharedMixer& shared, std::uint64_t ch, std::int32_t mode) {
  return query_channel<std::int32_t>(shared, ch, [mode](const Channel& c) {
    switch (mode) {
      case TIME_REMAINING:
        // A duration of 12.4 s at position 10.0 leaves 2.4, reported as 2.
        return round_seconds(std::round(c.duration - static_cast<float>(c.position)));
      case TIME_ELAPSED:
        return round_seconds(c.position);
      // Any other mode asks for the whole length.
      default:
        return round_seconds(std::round(c.duration));
    }
  });
}

// Copies the fields under a single lock, so they all belong to the same moment.
ChannelSnapshot channel_snapshot(SharedMixer& shared, std::uint64_t ch) {
  return query_channel<ChannelSnapshot>(shared, ch, [](const Channel& c) {
    return ChannelSnapshot{c.name,          c.volume, c.target_volume, c.fade_in_secs,
                           c.fade_out_secs, c.loaded, c.playing,       c.looped};
  });
}

void set_mix_volumes(SharedMixer& shared, float master, const std::array<float, CHANNEL_COUNT>& groups) {
  // Master and group volumes change under one lock, so no mix combines new values with old ones.
  std::lock_guard lock(shared.mutex);
  shared.mixer.master_volume = master;
  shared.mixer.group_volume = groups;
}

// Turns settings in tenths into factors, so 7 becomes 0.7. Channels 1 to 7 follow the music
// setting, 13 the voice setting, and the rest, with the unused channel 0, the effects setting.
std::array<float, CHANNEL_COUNT> group_volumes(std::uint32_t music, std::uint32_t voice, std::uint32_t fx) {
  std::array<float, CHANNEL_COUNT> groups{};
  for (std::size_t ch = 0; ch < CHANNEL_COUNT; ++ch) {
    const std::uint32_t setting = (ch >= 1 && ch <= 7) ? music : ch == 13 ? voice : fx;
    groups[ch] = static_cast<float>(setting) / 10.0f;
  }
  return groups;
}

}  // namespace quorin::audio
