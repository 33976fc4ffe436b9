// The seam between the mixer and a codec: a stream of decoded packets over a file held in memory.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace quorin::audio {

// The whole compressed file, shared by a channel and its decoder so that the decoder can be rebuilt.
using SoundBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

class PacketSource {
 public:
  virtual ~PacketSource() = default;
  virtual std::uint32_t channels() const = 0;  // at least 1
  virtual std::uint32_t rate() const = 0;      // at least 1
  // Appends the next packet's interleaved samples, each 16-bit value divided by 32768. False at the end
  // of the stream or on a decoding error; nothing is appended then.
  virtual bool decode_packet(std::vector<float>& samples) = 0;
};

// Opens a fresh source at the start of `file`; null when the bytes are not a stream it can read.
// A plain function pointer: the mixer calls it on the audio thread for every loop restart.
using SourceOpener = std::unique_ptr<PacketSource> (*)(const SoundBytes& file);

}  // namespace quorin::audio
