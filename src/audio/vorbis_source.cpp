#include "audio/vorbis_source.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quorin::audio {
namespace {

// Bytes handed to the Ogg page reader at a time; its buffer is kept from then on, rewinds included.
constexpr std::size_t FEED_BYTES = 4096;
constexpr int HEADER_PACKETS = 3;

// The three headers of one logical stream.
struct Headers {
  Headers() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  Headers(const Headers&) = delete;
  Headers& operator=(const Headers&) = delete;
  ~Headers() {
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
  vorbis_info info;
  vorbis_comment comment;
};

// The nearest 16-bit value over 32768, ties to even as the x86 conversion rounds, so that the samples
// match libvorbisfile's 16-bit output; NaN gives -32768 there as here.
constexpr float ROUNDER = 12582912.0f;  // 1.5 * 2^23: adding it leaves only the integer part

inline float to_16_bit(float pcm) {
  float v = pcm * 32768.0f;
  v = v > -32768.0f ? v : -32768.0f;
  v = v < 32767.0f ? v : 32767.0f;
  return ((v + ROUNDER) - ROUNDER) * (1.0f / 32768.0f);
}

#ifdef __SSE2__
// The same four at a time: max and min take the bound when the sample is NaN, as the scalar form does.
inline __m128 to_16_bit(__m128 pcm) {
  __m128 v = _mm_mul_ps(pcm, _mm_set1_ps(32768.0f));
  v = _mm_min_ps(_mm_max_ps(v, _mm_set1_ps(-32768.0f)), _mm_set1_ps(32767.0f));
  v = _mm_sub_ps(_mm_add_ps(v, _mm_set1_ps(ROUNDER)), _mm_set1_ps(ROUNDER));
  return _mm_mul_ps(v, _mm_set1_ps(1.0f / 32768.0f));
}
#endif

// Layouts of 3 and 5 to 8 channels put the centre second (L C R, FL C FR RL RR LFE, ...), so front
// right trades places with it; mono, stereo, quad and layouts of more than 8 channels (whose order
// the format leaves to the application) keep theirs.
constexpr std::size_t MAX_VORBIS_ORDER_CHANNELS = 8;

constexpr bool front_right_moves(std::size_t channels) {
  return channels == 3 || (channels >= 5 && channels <= MAX_VORBIS_ORDER_CHANNELS);
}

// Converts and interleaves one packet's planes; the decoder's output is planar.
void interleave_16_bit(float* const* pcm, std::size_t channels, std::size_t frames, float* out) {
  std::size_t j = 0;
#ifdef __SSE2__
  if (channels == 1) {
    for (; j + 4 <= frames; j += 4) _mm_storeu_ps(out + j, to_16_bit(_mm_loadu_ps(pcm[0] + j)));
  } else if (channels == 2) {
    for (; j + 4 <= frames; j += 4) {
      const __m128 left = to_16_bit(_mm_loadu_ps(pcm[0] + j));
      const __m128 right = to_16_bit(_mm_loadu_ps(pcm[1] + j));
      _mm_storeu_ps(out + 2 * j, _mm_unpacklo_ps(left, right));
      _mm_storeu_ps(out + 2 * j + 4, _mm_unpackhi_ps(left, right));
    }
  }
#endif
  for (; j < frames; ++j) {
    for (std::size_t ch = 0; ch < channels; ++ch) out[j * channels + ch] = to_16_bit(pcm[ch][j]);
  }
}

class VorbisSource final : public PacketSource {
 public:
  explicit VorbisSource(SoundBytes file) : file_(std::move(file)) {
    ogg_sync_init(&sync_);
    ogg_stream_init(&stream_, 0);
  }
  VorbisSource(const VorbisSource&) = delete;
  VorbisSource& operator=(const VorbisSource&) = delete;
  ~VorbisSource() override {
    close_decoder();
    link_.reset();
    first_.reset();
    ogg_stream_clear(&stream_);
    ogg_sync_clear(&sync_);
  }

  bool open() {
    ogg_page page;
    while (next_page(page)) {
      if (!ogg_page_bos(&page)) continue;  // pages before the first stream, or of a stream we passed over
      auto headers = std::make_unique<Headers>();
      if (!read_headers(page, *headers)) {
        if (headers_started_) return false;  // a Vorbis stream whose headers are broken
        continue;                            // another codec's stream
      }
      if (headers->info.channels < 1 || headers->info.rate < 1) return false;
      first_ = std::move(headers);
      first_serial_ = stream_.serialno;
      // A conformant stream starts its audio on a fresh page, so a rewind can jump there. Otherwise
      // (audio segments already buffered with the headers) the rewind reads from the top and skips
      // the header packets again.
      if (stream_.lacing_returned == stream_.lacing_fill) {
        start_offset_ = consumed_;
        start_skip_ = 0;
      } else {
        start_offset_ = 0;
        start_skip_ = HEADER_PACKETS;
      }
      return open_decoder(first_->info);
    }
    return false;
  }

  std::uint32_t channels() const override { return static_cast<std::uint32_t>(first_->info.channels); }
  std::uint32_t rate() const override { return static_cast<std::uint32_t>(first_->info.rate); }

  bool decode_packet(std::vector<float>& samples) override {
    if (ended_ || !decoder_open_) return false;
    for (;;) {
      float** pcm = nullptr;
      const int frames = vorbis_synthesis_pcmout(&dsp_, &pcm);
      if (frames > 0) {
        append(pcm, static_cast<std::size_t>(frames), samples);
        vorbis_synthesis_read(&dsp_, frames);
        return true;
      }
      ogg_packet packet;
      const int got = ogg_stream_packetout(&stream_, &packet);
      if (got < 0) continue;  // a gap in the stream: decoding goes on after it
      if (got > 0) {
        if (skip_ > 0) {
          --skip_;
        } else if (vorbis_synthesis(&block_, &packet) == 0) {
          vorbis_synthesis_blockin(&dsp_, &block_);
        }
        continue;  // a packet that does not decode is passed over
      }
      if (!next_stream_page()) {
        ended_ = true;
        return false;
      }
    }
  }

  bool rewind() override {
    if (link_ || !decoder_open_) {
      // Only after a later link of a chain played does a rewind set a decoder up again.
      close_decoder();
      link_.reset();
      if (!open_decoder(first_->info)) {
        ended_ = true;
        return false;
      }
    } else {
      vorbis_synthesis_restart(&dsp_);
    }
    ogg_sync_reset(&sync_);
    ogg_stream_reset_serialno(&stream_, first_serial_);
    offset_ = consumed_ = start_offset_;
    skip_ = start_skip_;
    eos_seen_ = false;
    ended_ = false;
    return true;
  }

 private:
  bool open_decoder(vorbis_info& info) {
    if (vorbis_synthesis_init(&dsp_, &info) != 0) return false;  // it clears itself on failure
    vorbis_block_init(&dsp_, &block_);
    decoder_open_ = true;
    return true;
  }

  void close_decoder() {
    if (!decoder_open_) return;
    vorbis_block_clear(&block_);
    vorbis_dsp_clear(&dsp_);
    decoder_open_ = false;
  }

  void append(float** pcm, std::size_t frames, std::vector<float>& samples) const {
    const auto c = static_cast<std::size_t>(first_->info.channels);
    const std::size_t first = samples.size();
    samples.resize(first + frames * c);
    if (front_right_moves(c)) {
      // The decoder keeps its own array of planes; a copy is reordered.
      float* planes[MAX_VORBIS_ORDER_CHANNELS];
      std::copy_n(pcm, c, planes);
      std::swap(planes[1], planes[2]);
      interleave_16_bit(planes, c, frames, samples.data() + first);
      return;
    }
    interleave_16_bit(pcm, c, frames, samples.data() + first);
  }

  // The next page of the file, its bytes counted in `consumed_`; false at the end of the file.
  bool next_page(ogg_page& page) {
    for (;;) {
      const long n = ogg_sync_pageseek(&sync_, &page);
      if (n > 0) {
        consumed_ += static_cast<std::size_t>(n);
        return true;
      }
      if (n < 0) {
        consumed_ += static_cast<std::size_t>(-n);  // bytes that are no page
        continue;
      }
      const std::vector<std::uint8_t>& bytes = *file_;
      if (offset_ >= bytes.size()) return false;
      const std::size_t length = std::min(FEED_BYTES, bytes.size() - offset_);
      char* buffer = ogg_sync_buffer(&sync_, static_cast<long>(length));
      if (buffer == nullptr) return false;
      std::memcpy(buffer, bytes.data() + offset_, length);
      ogg_sync_wrote(&sync_, static_cast<long>(length));
      offset_ += length;
    }
  }

  // Reads the headers of the stream that `bos` begins; the stream state then follows that stream.
  bool read_headers(ogg_page& bos, Headers& headers) {
    ogg_stream_reset_serialno(&stream_, ogg_page_serialno(&bos));
    ogg_stream_pagein(&stream_, &bos);
    headers_started_ = false;
    int count = 0;
    for (;;) {
      ogg_packet packet;
      while (count < HEADER_PACKETS) {
        const int got = ogg_stream_packetout(&stream_, &packet);
        if (got == 0) break;
        if (got < 0 || vorbis_synthesis_headerin(&headers.info, &headers.comment, &packet) != 0) return false;
        headers_started_ = true;
        ++count;
      }
      if (count == HEADER_PACKETS) return true;
      ogg_page page;
      do {
        if (!next_page(page)) return false;
      } while (ogg_page_serialno(&page) != stream_.serialno);
      ogg_stream_pagein(&stream_, &page);
    }
  }

  // Feeds the next page of this stream; moves on to the next link of a chain after its end.
  bool next_stream_page() {
    ogg_page page;
    while (next_page(page)) {
      if (ogg_page_serialno(&page) == stream_.serialno) {
        if (ogg_page_eos(&page)) eos_seen_ = true;
        ogg_stream_pagein(&stream_, &page);
        return true;
      }
      if (eos_seen_ && ogg_page_bos(&page)) return begin_next_link(page);
    }
    return false;
  }

  // A chained stream goes on only while its layout stays the channel's.
  bool begin_next_link(ogg_page& bos) {
    auto headers = std::make_unique<Headers>();
    if (!read_headers(bos, *headers)) return false;
    if (headers->info.channels != first_->info.channels || headers->info.rate != first_->info.rate) return false;
    close_decoder();
    link_ = std::move(headers);
    eos_seen_ = false;
    skip_ = 0;
    return open_decoder(link_->info);
  }

  SoundBytes file_;
  std::size_t offset_ = 0;    // bytes of the file fed to the page reader
  std::size_t consumed_ = 0;  // bytes the page reader has returned or skipped
  ogg_sync_state sync_{};
  ogg_stream_state stream_{};
  std::unique_ptr<Headers> first_;
  std::unique_ptr<Headers> link_;  // the headers of a later link of a chain, while it plays
  vorbis_dsp_state dsp_{};
  vorbis_block block_{};
  bool decoder_open_ = false;
  int first_serial_ = 0;
  std::size_t start_offset_ = 0;
  int start_skip_ = 0;
  int skip_ = 0;  // header packets still to pass over after a rewind from the top
  bool headers_started_ = false;
  bool eos_seen_ = false;
  bool ended_ = false;
};

}  // namespace

std::unique_ptr<PacketSource> open_vorbis_source(const SoundBytes& file) {
  if (!file) return nullptr;
  auto source = std::make_unique<VorbisSource>(file);
  if (!source->open()) return nullptr;
  return source;
}

}  // namespace quorin::audio
