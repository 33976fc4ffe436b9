/*
 * Builds and decodes a minimal uncompressed sound format for tests that need predictable samples.
 * synthetic_pcm writes a 16-byte header and 16-bit samples, open_synthetic_source checks the start
 * of that header and shares the bytes with a packet source, and playing_channel wraps the result
 * in a Channel. Writer and reader both copy integers in host byte order.
 */
#include "synthetic_source.h"

#include <cstring>

namespace quorin::audio::testing {
namespace {

std::uint32_t read_u32(const std::vector<std::uint8_t>& b, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

class SyntheticSource final : public PacketSource {
 public:
  explicit SyntheticSource(SoundBytes file) : file_(std::move(file)) {}
  std::uint32_t channels() const override { return read_u32(*file_, 4); }
  std::uint32_t rate() const override { return read_u32(*file_, 8); }
  bool decode_packet(std::vector<float>& samples) override {
    const std::size_t per_packet = std::size_t{read_u32(*file_, 12)} * channels();
    // Counts samples, not frames. The subtraction relies on the 16-byte minimum checked when
    // opening.
    const std::size_t total = (file_->size() - 16) / 2;
    if (next_ >= total) return false;
    // The last packet may be short: 2000 stereo samples in 16-frame packets make 62 packets of 32
    // samples and one of 16. The packet size must be above zero for next_ to advance.
    const std::size_t end = std::min(total, next_ + per_packet);
    for (; next_ < end; ++next_) {
      std::int16_t v;
      std::memcpy(&v, file_->data() + 16 + 2 * next_, 2);
      // Dividing by a power of two is exact in float; -32768 becomes -1.0.
      samples.push_back(static_cast<float>(v) / 32768.0f);
    }
    return true;
  }
  bool rewind() override {
    next_ = 0;
    return true;
  }

 private:
  SoundBytes file_;
  std::size_t next_ = 0;
};

}  // namespace

SoundBytes synthetic_pcm(std::uint32_t channels, std::uint32_t rate, const std::vector<std::int16_t>& samples,
                         std::uint32_t packet_frames) {
  std::vector<std::uint8_t> bytes(16 + 2 * samples.size());
  std::memcpy(bytes.data(), "PCM!", 4);
  std::memcpy(bytes.data() + 4, &channels, 4);
  std::memcpy(bytes.data() + 8, &rate, 4);
  std::memcpy(bytes.data() + 12, &packet_frames, 4);
  // An empty vector's data() may be null, which memcpy must not be given.
  if (!samples.empty()) std::memcpy(bytes.data() + 16, samples.data(), 2 * samples.size());
  return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

std::unique_ptr<PacketSource> open_synthetic_source(const SoundBytes& file) {
  if (!file || file->size() < 16 || std::memcmp(file->data(), "PCM!", 4) != 0) return nullptr;
  return std::make_unique<SyntheticSource>(file);
}

Channel playing_channel(const SoundBytes& file, float pan) {
  Channel ch;
  ch.decoder = build_decoder(file, open_synthetic_source);
  // A rejected file gives a channel that is neither loaded nor playing.
  ch.loaded = ch.decoder.has_value();
  ch.playing = ch.loaded;
  ch.pan = pan;
  return ch;
}

}  // namespace quorin::audio::testing
