// The software mixer: 18 channels (1 to 17 used) decoded on demand, resampled, panned, faded and mixed
// to the device's layout on the audio-output thread, under the one lock of `SharedMixer`.
#pragma once

#include "audio/channel_roles.h"
#include "audio/packet_source.h"
#include "audio/vorbis_source.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorin::audio {

inline constexpr std::size_t CHANNEL_COUNT = sound::CHANNEL_LAST + 1;
inline constexpr float MIX_TICK_SECONDS = 0.0025f;
inline constexpr std::uint32_t DEFAULT_OUTPUT_RATE = 44100;

struct ChannelDecoder {
  std::unique_ptr<PacketSource> reader;
  SourceOpener opener = nullptr;  // builds a fresh `reader` over `file` for `rewind_sound`
  std::vector<float> samples;     // decoded interleaved samples; those before `read_index` are consumed
  SoundBytes file;
  std::uint64_t source_channels = 1;
  std::uint64_t read_index = 0;
  double fraction = 0.0;  // between the current and the next source frame
  std::uint32_t source_rate = 0;
  bool stream_ended = false;
};

// A decoder at the start of `file`; nothing when the opener cannot read it.
std::optional<ChannelDecoder> build_decoder(SoundBytes file, SourceOpener opener = open_vorbis_source);

struct Channel {
  std::optional<ChannelDecoder> decoder;
  std::string name;
  float volume = 1.0f;
  float target_volume = 1.0f;  // survives unloads
  std::uint32_t fade_in_secs = 0;
  std::uint32_t fade_out_secs = 0;
  bool loaded = false;
  bool playing = false;
  bool looped = false;
  double position = 0.0;  // seconds mixed since the load, rewind or loop restart
  float duration = 0.0f;
  float pan = 0.0f;  // -1 left .. +1 right; single-channel sources only
};

struct Mixer {
  std::array<Channel, CHANNEL_COUNT> channels{};
  std::array<float, CHANNEL_COUNT> group_volume = filled(1.0f);
  std::uint32_t output_rate = DEFAULT_OUTPUT_RATE;
  std::uint32_t tick_frames = 110;
  std::uint32_t tick_counter = 0;
  float master_volume = 1.0f;

 private:
  static constexpr std::array<float, CHANNEL_COUNT> filled(float v) {
    std::array<float, CHANNEL_COUNT> a{};
    a.fill(v);
    return a;
  }
};

// The mixer and the lock that the output callback and every channel operation share.
struct SharedMixer {
  std::mutex mutex;
  Mixer mixer;
};

// Frames per fade tick at `rate`: the product is taken in f32, as 0.0025 promoted to double gives 119
// instead of 120 at 48 kHz.
std::uint32_t tick_frames_for(std::uint32_t rate);
void set_output_rate(Mixer& mixer, std::uint32_t rate);

struct StereoFrame {
  float left;
  float right;
};

// Decodes until at least two whole frames are buffered or the stream ends; whether one whole frame is.
bool refill(ChannelDecoder& decoder);

// Fills `out` with interleaved frames of `device_channels` samples (a final frame may be shorter). The
// caller holds the mixer's lock. Nothing here logs or waits: it runs on the audio thread.
void mix_output(Mixer& mixer, std::span<float> out, std::uint16_t device_channels);

}  // namespace quorin::audio
