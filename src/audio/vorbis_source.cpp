#include "audio/vorbis_source.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace quorin::audio {
namespace {

class VorbisSource final : public PacketSource {
 public:
  explicit VorbisSource(SoundBytes file) : file_(std::move(file)) {}
  VorbisSource(const VorbisSource&) = delete;
  VorbisSource& operator=(const VorbisSource&) = delete;
  ~VorbisSource() override {
    if (open_) ov_clear(&vf_);
  }

  bool open() {
    const ov_callbacks callbacks{&VorbisSource::read, nullptr, nullptr, nullptr};
    // On failure libvorbisfile clears the handle itself.
    if (ov_open_callbacks(this, &vf_, nullptr, 0, callbacks) < 0) return false;
    open_ = true;
    const vorbis_info* info = ov_info(&vf_, -1);
    if (info == nullptr || info->channels < 1 || info->rate < 1) return false;
    channels_ = static_cast<std::uint32_t>(info->channels);
    rate_ = static_cast<std::uint32_t>(info->rate);
    return true;
  }

  std::uint32_t channels() const override { return channels_; }
  std::uint32_t rate() const override { return rate_; }

  bool decode_packet(std::vector<float>& samples) override {
    for (;;) {
      int link = 0;
      const long got = ov_read(&vf_, buffer_, sizeof buffer_, 0 /*little endian*/, 2, 1 /*signed*/, &link);
      if (got == OV_HOLE) continue;  // a recoverable gap: the stream goes on
      if (got <= 0) return false;
      // A chained stream whose next link changes the layout cannot continue in this channel's format.
      const vorbis_info* info = ov_info(&vf_, -1);
      if (info == nullptr || static_cast<std::uint32_t>(info->channels) != channels_ ||
          static_cast<std::uint32_t>(info->rate) != rate_) {
        return false;
      }
      const std::size_t count = static_cast<std::size_t>(got) / 2;
      const std::size_t first = samples.size();
      samples.resize(first + count);
      for (std::size_t i = 0; i < count; ++i) {
        std::int16_t value;
        std::memcpy(&value, buffer_ + 2 * i, 2);
        samples[first + i] = static_cast<float>(value) / 32768.0f;
      }
      return true;
    }
  }

 private:
  static size_t read(void* out, size_t size, size_t count, void* self) {
    auto& source = *static_cast<VorbisSource*>(self);
    const auto& bytes = *source.file_;
    if (size == 0) return 0;
    const std::size_t left = bytes.size() - source.offset_;
    const std::size_t items = std::min(count, left / size);
    if (items == 0) return 0;  // also keeps an empty file's null data() away from memcpy
    std::memcpy(out, bytes.data() + source.offset_, items * size);
    source.offset_ += items * size;
    return items;
  }

  SoundBytes file_;
  std::size_t offset_ = 0;
  OggVorbis_File vf_{};
  bool open_ = false;
  std::uint32_t channels_ = 0;
  std::uint32_t rate_ = 0;
  // Large enough for one packet of a stereo stream at the largest block size, so one call is one packet.
  char buffer_[16384];
};

}  // namespace

std::unique_ptr<PacketSource> open_vorbis_source(const SoundBytes& file) {
  if (!file) return nullptr;
  auto source = std::make_unique<VorbisSource>(file);
  if (!source->open()) return nullptr;
  return source;
}

}  // namespace quorin::audio
