// Writes small Ogg Vorbis files in memory with libvorbisenc: test fixtures and the sample game's sounds.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quorin::vorbis_writer {

inline constexpr std::uint32_t DEFAULT_SERIAL = 0x51524e31;  // fixed, so output is reproducible

// Encodes interleaved PCM in -1..1 as one logical Ogg Vorbis stream (VBR). The last page's granule
// position is the frame count, so the file's length reads back exactly. Empty on an encoder error.
// Files of different serials can be concatenated into a chained stream.
std::vector<std::uint8_t> encode_vorbis(std::span<const float> interleaved, int channels, std::uint32_t rate,
                                        float quality = 0.4f, std::uint32_t serial = DEFAULT_SERIAL);

struct ToneSpec {
  std::uint32_t rate = 44100;  // 22050, 44100 and 48000 are the rates the tests use
  int channels = 1;
  double seconds = 1.0;
  double frequency = 440.0;
  double amplitude = 0.5;  // 0 gives silence
};

// A sine of the same phase on every channel.
std::vector<float> tone_samples(const ToneSpec& spec);
std::vector<std::uint8_t> vorbis_tone(const ToneSpec& spec);
std::vector<std::uint8_t> vorbis_silence(std::uint32_t rate, int channels, double seconds);

}  // namespace quorin::vorbis_writer
