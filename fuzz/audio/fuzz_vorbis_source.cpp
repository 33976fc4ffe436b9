// Reads arbitrary bytes as a sound: the duration probe over the links of a chain, the Vorbis source
// to its end and again after a rewind, and a looping channel through the mixer. Every sample must stay
// a 16-bit level. The pages' checksums are set right first, or nearly every mutation would end at the
// page reader.
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "audio/duration_probe.h"
#include "audio/mixer.h"
#include "audio/vorbis_source.h"

namespace {

constexpr int MAX_PACKETS = 500;  // a stream of tiny packets must not run the input for ever

std::uint32_t ogg_crc(const std::uint8_t* bytes, std::size_t size) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) != 0 ? (r << 1) ^ 0x04c11db7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ bytes[i]) & 0xff];
  return crc;
}

// Every whole page that starts with the capture pattern gets the checksum of its bytes.
std::vector<std::uint8_t> with_page_checksums(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  std::size_t at = 0;
  while (at + 27 <= size) {
    if (std::memcmp(&bytes[at], "OggS", 4) != 0) {
      ++at;
      continue;
    }
    const std::size_t segments = bytes[at + 26];
    std::size_t length = 27 + segments;
    if (at + length > size) break;
    for (std::size_t k = 0; k < segments; ++k) length += bytes[at + 27 + k];
    if (at + length > size) break;
    std::memset(&bytes[at + 22], 0, 4);
    const std::uint32_t crc = ogg_crc(&bytes[at], length);
    for (int k = 0; k < 4; ++k) bytes[at + 22 + k] = static_cast<std::uint8_t>(crc >> (8 * k));
    at += length;
  }
  return bytes;
}

void decode_some(quorin::audio::PacketSource& source) {
  std::vector<float> samples;
  for (int i = 0; i < MAX_PACKETS; ++i) {
    samples.clear();
    if (!source.decode_packet(samples)) return;
    for (float s : samples) {
      if (!(s >= -1.0f && s < 1.0f)) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorin::audio;
  const auto file = std::make_shared<const std::vector<std::uint8_t>>(with_page_checksums(data, size));
  const SoundProbe probe = probe_sound(*file);
  if (std::isnan(probe.duration) || probe.duration < 0.0f) std::abort();
  if (probe.layout_change_at && !(*probe.layout_change_at >= 0.0f)) std::abort();

  auto decoder = build_decoder(file);
  if (!decoder) return 0;
  decode_some(*decoder->reader);
  if (decoder->reader->rewind()) decode_some(*decoder->reader);

  Mixer mixer;
  Channel& ch = mixer.channels[1];
  ch.decoder = build_decoder(file);
  if (!ch.decoder) std::abort();  // it opened a moment ago
  ch.loaded = ch.playing = ch.looped = true;
  std::vector<float> out(2 * 1024);
  for (int block = 0; block < 4 && ch.playing; ++block) {
    mix_output(mixer, out, 2);
    for (float s : out) {
      if (!(s >= -1.0f && s <= 1.0f)) std::abort();
    }
  }
  return 0;
}
