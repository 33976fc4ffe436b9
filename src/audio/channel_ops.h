// The main thread's control of sound: per-channel operations on the shared mixer. Each takes the mixer
// lock for its own duration. Valid channels are 1 to 17; any other number is ignored and queries then
// answer false or 0. Channel numbers are taken as u64 so that no caller narrows before the range check.
#pragma once

#include "audio/mixer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorin::audio {

inline constexpr std::int32_t TIME_REMAINING = 0;
inline constexpr std::int32_t TIME_ELAPSED = 1;
inline constexpr std::int32_t TIME_TOTAL = 2;  // as is every other mode

struct ChannelSnapshot {
  std::string name;
  float volume = 0.0f;
  float target_volume = 0.0f;
  std::uint32_t fade_in_secs = 0;
  std::uint32_t fade_out_secs = 0;
  bool loaded = false;
  bool playing = false;
  bool looped = false;
};

// Reads a sound file's bytes by name (archive or game folder); nothing when there is no such file.
using SoundReader = std::function<std::optional<std::vector<std::uint8_t>>(std::string_view name)>;

// Loads an Ogg Vorbis sound into an idle channel. An empty name or a loaded channel does nothing, and
// then the file is not read. Reading, the duration probe and the header parse happen outside the lock.
// Logs "Load: file {} not loaded" when there are no bytes and "Load: {} is not a valid Ogg/Vorbis file".
void load_sound(SharedMixer& shared, std::uint64_t ch, std::string_view name, const SoundReader& read,
                SourceOpener opener = open_vorbis_source);
// The same with bytes the caller already holds (nothing: the file was not found).
void load_sound(SharedMixer& shared, std::uint64_t ch, std::string_view name,
                std::optional<std::vector<std::uint8_t>> bytes, SourceOpener opener = open_vorbis_source);

// Sets `looped` even when nothing is loaded; starts a loaded channel that is not playing.
void play_sound(SharedMixer& shared, std::uint64_t ch, bool loop);
// Stops and goes back to the start of the sound.
void rewind_sound(SharedMixer& shared, std::uint64_t ch);
// Drops the sound; `looped`, volumes, fades, duration and pan stay.
void unload_sound(SharedMixer& shared, std::uint64_t ch);
// Stopped, at position 0 and unloaded, when a sound is loaded.
void free_sound(SharedMixer& shared, std::uint64_t ch);

void set_sound_volume(SharedMixer& shared, std::uint64_t ch, float volume);
// Starts from silence towards the target volume. With 0 seconds the channel stays silent until a
// volume is set.
void fade_in_sound(SharedMixer& shared, std::uint64_t ch, std::uint32_t seconds);
// Starts from the current volume during a fade-in, else from the target volume. The seconds stay set
// after the fade ends, so a later `set_sound_volume` fades down again until the next load or fade-in.
void fade_out_sound(SharedMixer& shared, std::uint64_t ch, std::uint32_t seconds);

bool is_sound_loaded(SharedMixer& shared, std::uint64_t ch);
bool is_sound_playing(SharedMixer& shared, std::uint64_t ch);
// Whole seconds, halves away from zero, saturated to i32, NaN as 0. TIME_REMAINING may be negative.
std::int32_t sound_time(SharedMixer& shared, std::uint64_t ch, std::int32_t mode);
ChannelSnapshot channel_snapshot(SharedMixer& shared, std::uint64_t ch);

// Master and per-channel group volumes (see `group_volumes`); heard from the next mixed block.
void set_mix_volumes(SharedMixer& shared, float master, const std::array<float, CHANNEL_COUNT>& groups);
// The per-channel group table from the settings VOLUME_MUSIC, VOLUME_VOICE and VOLUME_FX (0..10), each
// divided by 10: music on channels 1-7, voice on 13, effects on the rest.
std::array<float, CHANNEL_COUNT> group_volumes(std::uint32_t music, std::uint32_t voice, std::uint32_t fx);

// Rounds halves away from zero and saturates to i32; NaN gives 0.
std::int32_t round_seconds(double seconds);

}  // namespace quorin::audio
