/*
 * Encodes float PCM as Ogg Vorbis by pushing it in chunks through libvorbis analysis and
 * collecting the pages libogg builds from the packets. encode_vorbis writes the three headers
 * first, calls drain after each chunk, then signals the end and drains once more. The tone and
 * silence helpers synthesise samples and go through that same path. Each call has its own Encoder,
 * whose destructor releases the library state on early returns too.
 */
#include "vorbis_writer/vorbis_writer.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorin::vorbis_writer {
namespace {

// Owns the libvorbis and libogg encoder state; the clear calls are safe on a zeroed state.
struct Encoder {
  vorbis_info info{};
  vorbis_comment comment{};
  vorbis_dsp_state dsp{};
  vorbis_block block{};
  ogg_stream_state stream{};
  // Each flag is set only after its part has been initialised, so the destructor knows how far
  // setup got.
  bool dsp_ready = false;
  bool stream_ready = false;

  Encoder() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  // The dsp state points to `info` and the block points to `dsp`, so a copy would refer to the
  // original's members and free the same memory twice.
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;
  // Releases in reverse order of setup; `info` goes last because clearing the dsp state still
  // reads it.
  ~Encoder() {
    if (stream_ready) ogg_stream_clear(&stream);
    if (dsp_ready) {
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
};

void append_page(std::vector<std::uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

// Moves every finished block into packets and every full page into `out`.
void drain(Encoder& enc, std::vector<std::uint8_t>& out) {
  ogg_packet packet;
  ogg_page page;
  while (vorbis_analysis_blockout(&enc.dsp, &enc.block) == 1) {
    // No packet is requested here because the bitrate manager takes the block and hands out the
    // packets in the inner loop. Pages leave only when libogg considers them full; the remainder
    // waits for the caller's final flush.
    vorbis_analysis(&enc.block, nullptr);
    vorbis_bitrate_addblock(&enc.block);
    while (vorbis_bitrate_flushpacket(&enc.dsp, &packet) == 1) {
      ogg_stream_packetin(&enc.stream, &packet);
      while (ogg_stream_pageout(&enc.stream, &page) != 0) append_page(out, page);
    }
  }
}

}  // namespace

std::vector<std::uint8_t> encode_vorbis(std::span<const float> interleaved, int channels, std::uint32_t rate,
                                        float quality, std::uint32_t serial) {
  // Also protects the division by `channels` below.
  if (channels < 1 || rate == 0) return {};
  Encoder enc;
  if (vorbis_encode_init_vbr(&enc.info, channels, static_cast<long>(rate), quality) != 0) return {};
  vorbis_comment_add_tag(&enc.comment, "ENCODER", "quorin vorbis_writer");
  if (vorbis_analysis_init(&enc.dsp, &enc.info) != 0) return {};
  vorbis_block_init(&enc.dsp, &enc.block);
  enc.dsp_ready = true;
  ogg_stream_init(&enc.stream, static_cast<int>(serial));
  enc.stream_ready = true;

  std::vector<std::uint8_t> out;
  ogg_packet id, comments, codebooks;
  vorbis_analysis_headerout(&enc.dsp, &enc.comment, &id, &comments, &codebooks);
  // The order identification, comments, codebooks is fixed by Vorbis. Flushing before any audio is
  // queued makes the sound data start on a new page.
  ogg_stream_packetin(&enc.stream, &id);
  ogg_stream_packetin(&enc.stream, &comments);
  ogg_stream_packetin(&enc.stream, &codebooks);
  ogg_page page;
  while (ogg_stream_flush(&enc.stream, &page) != 0) append_page(out, page);

  // Integer division drops an incomplete last frame: 7 floats in stereo make 3 frames.
  const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
  constexpr std::size_t CHUNK = 1024;
  for (std::size_t done = 0; done < frames; done += CHUNK) {
    // 2500 frames go in as 1024, 1024 and 452. It is never 0 inside the loop, which matters
    // because a zero count would end the stream.
    const std::size_t n = std::min(CHUNK, frames - done);
    float** buffers = vorbis_analysis_buffer(&enc.dsp, static_cast<int>(n));
    for (std::size_t f = 0; f < n; ++f) {
      // Splits the interleaved input into one buffer per channel: in stereo, done = 1024, f = 2, c
      // = 1 reads sample 2053.
      for (int c = 0; c < channels; ++c) buffers[c][f] = interleaved[(done + f) * channels + c];
    }
    vorbis_analysis_wrote(&enc.dsp, static_cast<int>(n));
    drain(enc, out);
  }
  // A zero count tells libvorbis that the input is complete, so the drain that follows gets the
  // remaining blocks, with the last one marked as end of stream.
  vorbis_analysis_wrote(&enc.dsp, 0);
  drain(enc, out);
  while (ogg_stream_flush(&enc.stream, &page) != 0) append_page(out, page);
  return out;
}

std::vector<float> tone_samples(const ToneSpec& spec) {
  const auto frames = static_cast<std::size_t>(std::llround(spec.seconds * spec.rate));
  const auto channels = static_cast<std::size_t>(std::max(spec.channels, 1));
  std::vector<float> samples(frames * channels);
  for (std::size_t f = 0; f < frames; ++f) {
    // Computed from the frame index instead of by adding steps, so rounding errors do not build up
    // over a long tone.
    const double phase = 2.0 * std::numbers::pi * spec.frequency * static_cast<double>(f) / spec.rate;
    const auto value = static_cast<float>(spec.amplitude * std::sin(phase));
    for (std::size_t c = 0; c < channels; ++c) samples[f * channels + c] = value;
  }
  return samples;
}

std::vector<std::uint8_t> vorbis_tone(const ToneSpec& spec) {
  // Uses the default serial, so clips meant for chaining need encode_vorbis with serials of their
  // own. A channel count below 1 still yields samples but comes back empty from the encoder.
  return encode_vorbis(tone_samples(spec), spec.channels, spec.rate);
}

std::vector<std::uint8_t> vorbis_silence(std::uint32_t rate, int channels, double seconds) {
  return vorbis_tone({.rate = rate, .channels = channels, .seconds = seconds, .frequency = 0.0, .amplitude = 0.0});
}

}  // namespace quorin::vorbis_writer
