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
  // Appends the next packet's interleaved samples, each 16-bit value divided by 32768, with front left
  // and front right first in every frame of two or more channels (the mixer hears only those two).
  // False at the end of the stream or on a decoding error; nothing is appended then.
  virtual bool decode_packet(std::vector<float>& samples) = 0;
  // Back to the first sample, for a loop restart on the audio thread: no new decoder, no allocation.
  // False when the source cannot go back; it is spent then.
  virtual bool rewind() = 0;
};

// Opens a fresh source at the start of `file`; null when the bytes are not a stream it can read.
// A plain function pointer, kept with the decoder so that a rewind off the audio thread can build anew.
using SourceOpener = std::unique_ptr<PacketSource> (*)(const SoundBytes& file);

}  // namespace quorin::audio
