#include "audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace quorin::audio {
namespace {

// Room for a few packets, so a playing channel does not allocate on the audio thread.
constexpr std::size_t SAMPLE_RESERVE = 16384;

// Unlike std::clamp, NaN gives 0: it must never reach the device or the 16-bit conversion.
float clamp_safe(float x, float lo, float hi) {
  if (x != x) return 0.0f;
  return std::clamp(x, lo, hi);
}

std::uint64_t buffered(const ChannelDecoder& d) { return d.samples.size() - d.read_index; }

void step_fades(Channel& ch) {
  if (ch.fade_out_secs != 0) {
    const float step = MIX_TICK_SECONDS / static_cast<float>(ch.fade_out_secs);
    ch.volume = ch.volume < step ? 0.0f : ch.volume - step;
  }
  if (ch.fade_in_secs != 0) {
    const float step = MIX_TICK_SECONDS / static_cast<float>(ch.fade_in_secs);
    ch.volume = std::min(ch.target_volume, ch.volume + step);
  }
}

// The source goes back to its start in place; the sample list keeps its storage.
bool restart_loop(ChannelDecoder& d) {
  if (!d.reader->rewind()) return false;
  d.samples.clear();
  d.read_index = 0;
  d.fraction = 0.0;
  d.stream_ended = false;
  return true;
}

}  // namespace

std::optional<ChannelDecoder> build_decoder(SoundBytes file, SourceOpener opener) {
  if (!file || opener == nullptr) return std::nullopt;
  auto reader = opener(file);
  if (!reader || reader->channels() < 1 || reader->rate() < 1) return std::nullopt;
  ChannelDecoder d;
  d.source_channels = reader->channels();
  d.source_rate = reader->rate();
  d.reader = std::move(reader);
  d.opener = opener;
  d.file = std::move(file);
  d.samples.reserve(SAMPLE_RESERVE);
  return d;
}

std::uint32_t tick_frames_for(std::uint32_t rate) {
  const float frames = static_cast<float>(rate) * MIX_TICK_SECONDS;
  if (!(frames >= 1.0f)) return 1;
  if (frames >= static_cast<float>(std::numeric_limits<std::uint32_t>::max())) {
    return std::numeric_limits<std::uint32_t>::max();
  }
  return static_cast<std::uint32_t>(frames);
}

void set_output_rate(Mixer& mixer, std::uint32_t rate) {
  mixer.output_rate = rate == 0 ? DEFAULT_OUTPUT_RATE : rate;
  mixer.tick_frames = tick_frames_for(mixer.output_rate);
}

bool refill(ChannelDecoder& d) {
  const std::uint64_t c = d.source_channels;
  if (buffered(d) >= 2 * c) return true;  // the common case, once per output frame
  while (buffered(d) < 2 * c && !d.stream_ended) {
    if (d.read_index > 0) {
      d.samples.erase(d.samples.begin(), d.samples.begin() + static_cast<std::ptrdiff_t>(d.read_index));
      d.read_index = 0;
    }
    if (!d.reader->decode_packet(d.samples)) d.stream_ended = true;
  }
  return buffered(d) >= c;
}

namespace {

// `step` is source_rate / output_rate, taken once per block by the mixer.
inline std::optional<StereoFrame> next_frame(ChannelDecoder& d, double step) {
  if (!refill(d)) return std::nullopt;
  const std::uint64_t c = d.source_channels;
  const std::uint64_t i = d.read_index;
  const float* s = d.samples.data();
  float left = s[i];
  float right = c > 1 ? s[i + 1] : s[i];
  if (buffered(d) >= 2 * c) {
    const auto f = static_cast<float>(d.fraction);
    const float next_left = s[i + c];
    const float next_right = c > 1 ? s[i + c + 1] : s[i + c];
    left += f * (next_left - left);
    right += f * (next_right - right);
  }
  d.fraction += step;
  while (d.fraction >= 1.0) {
    d.fraction -= 1.0;
    d.read_index += c;
    if (buffered(d) < c && !refill(d)) break;  // the next call ends the channel
  }
  return StereoFrame{left, right};
}

double step_of(const ChannelDecoder& d, std::uint32_t output_rate) {
  return static_cast<double>(d.source_rate) / static_cast<double>(output_rate);
}

// Output frames summed per pass over the channels; the sums stay on the stack.
constexpr std::size_t CHUNK_FRAMES = 256;

struct Sums {
  std::array<float, CHUNK_FRAMES> left;
  std::array<float, CHUNK_FRAMES> right;
};

// What stays fixed for a channel through one span of frames between fade ticks.
struct SpanGain {
  float gain;
  StereoFrame pan;  // used only for a panned single-channel source
};

// The frame at `i`, interpolated by `f` towards the next one; both must be buffered.
template <std::uint64_t FIXED_CHANNELS>
inline StereoFrame interpolate(const float* s, std::uint64_t i, std::uint64_t c, double f) {
  const auto t = static_cast<float>(f);
  float left = s[i];
  left += t * (s[i + c] - left);
  float right = left;
  if (FIXED_CHANNELS != 1 && c > 1) {
    right = s[i + 1];
    right += t * (s[i + c + 1] - right);
  }
  return {left, right};
}

// Adds one frame of a channel to the sums, with the gain arithmetic of the frame-by-frame mix.
template <bool PANNED>
inline void add_frame(float* left_sum, float* right_sum, std::size_t j, float l, float r, const SpanGain& g) {
  if constexpr (PANNED) {
    left_sum[j] += g.pan.left * l * g.gain;
    right_sum[j] += g.pan.right * l * g.gain;
  } else {
    left_sum[j] += l * g.gain;
    right_sum[j] += r * g.gain;
  }
}

// Mixes the channel into `sums` over frames [from, to), with the arithmetic of `next_frame` but with
// its state held in registers while at least two whole frames stay buffered. False when the stream
// ran out (and could not loop) on the way; the channel has stopped then.
template <std::uint64_t FIXED_CHANNELS, bool PANNED>
bool mix_span(Channel& ch, const double step, const SpanGain g, const double frame_seconds, Sums& sums,
              std::size_t from, const std::size_t to) {
  ChannelDecoder& d = *ch.decoder;
  const std::uint64_t c = FIXED_CHANNELS != 0 ? FIXED_CHANNELS : d.source_channels;
  float* const left_sum = sums.left.data();
  float* const right_sum = sums.right.data();
  double position = ch.position;
  std::size_t j = from;
  while (j < to) {
    if (buffered(d) < 2 * c) {  // a packet boundary, the end of the stream or a loop restart
      auto frame = next_frame(d, step);
      if (!frame && ch.looped && restart_loop(d)) {
        position = 0.0;
        frame = next_frame(d, step);
      }
      if (!frame) {
        ch.position = position;
        ch.playing = false;
        return false;
      }
      position += frame_seconds;
      add_frame<PANNED>(left_sum, right_sum, j++, frame->left, frame->right, g);
      continue;
    }
    const float* s = d.samples.data();
    std::uint64_t n = d.samples.size();
    std::uint64_t i = d.read_index;
    double f = d.fraction;
    if (step == 1.0 && f == 0.0) {
      // Source and device share a rate: the fraction stays 0, and interpolating by 0 gives the
      // current frame itself.
      for (; j < to && n - i >= 2 * c; ++j, i += c) {
        position += frame_seconds;
        add_frame<PANNED>(left_sum, right_sum, j, s[i], c > 1 ? s[i + 1] : s[i], g);
      }
      d.read_index = i;
      continue;
    }
    while (j < to && n - i >= 2 * c) {
      // While the reads and advances of a run of frames surely stay two whole frames inside the
      // buffer (a frame spared for rounding), they need no refill check.
      const double room = static_cast<double>((n - i) / c) - 2.0 - f;
      if (room > 2.0 * step) {
        const std::size_t end = j + std::min(static_cast<std::size_t>(room / step) - 1, to - j);
        for (; j < end; ++j) {
          const StereoFrame frame = interpolate<FIXED_CHANNELS>(s, i, c, f);
          for (f += step; f >= 1.0; f -= 1.0) i += c;
          position += frame_seconds;
          add_frame<PANNED>(left_sum, right_sum, j, frame.left, frame.right, g);
        }
        continue;
      }
      // Near the end of the buffer: one frame, refilling as soon as less than a frame is left.
      const StereoFrame frame = interpolate<FIXED_CHANNELS>(s, i, c, f);
      f += step;
      while (f >= 1.0) {
        f -= 1.0;
        i += c;
        if (n - i < c) {
          d.read_index = i;
          d.fraction = f;
          const bool more = refill(d);
          s = d.samples.data();
          n = d.samples.size();
          i = d.read_index;
          if (!more) break;  // the next frame ends the channel
        }
      }
      position += frame_seconds;
      add_frame<PANNED>(left_sum, right_sum, j++, frame.left, frame.right, g);
    }
    d.read_index = i;
    d.fraction = f;
  }
  ch.position = position;
  return true;
}

bool mix_channel_span(Channel& ch, double step, SpanGain g, double frame_seconds, Sums& sums, std::size_t from,
                      std::size_t to) {
  const std::uint64_t c = ch.decoder->source_channels;
  if (c == 1 && ch.pan != 0.0f) return mix_span<1, true>(ch, step, g, frame_seconds, sums, from, to);
  if (c == 1) return mix_span<1, false>(ch, step, g, frame_seconds, sums, from, to);
  if (c == 2) return mix_span<2, false>(ch, step, g, frame_seconds, sums, from, to);
  return mix_span<0, false>(ch, step, g, frame_seconds, sums, from, to);
}

}  // namespace

// Channels are mixed one after another over a chunk of frames rather than frame by frame; every frame
// still sums its channels in channel order, and fades step between the same frames, so the output is
// the same to the bit.
void mix_output(Mixer& mixer, std::span<float> out, std::uint16_t device_channels) {
  const std::size_t width = std::max<std::size_t>(device_channels, 1);
  const std::size_t frames = (out.size() + width - 1) / width;
  const double frame_seconds = 1.0 / static_cast<double>(mixer.output_rate);
  const std::size_t tick_frames = std::max<std::uint32_t>(mixer.tick_frames, 1);
  // Pan and rates cannot change during a block, so these are taken once per block.
  constexpr float QUARTER_PI = std::numbers::pi_v<float> / 4.0f;
  std::array<StereoFrame, CHANNEL_COUNT> pan_gain{};
  std::array<double, CHANNEL_COUNT> step{};
  for (std::size_t k = 1; k < CHANNEL_COUNT; ++k) {
    const Channel& ch = mixer.channels[k];
    const float angle = (ch.pan + 1.0f) * QUARTER_PI;
    pan_gain[k] = {std::cos(angle), std::sin(angle)};
    if (ch.decoder) step[k] = step_of(*ch.decoder, mixer.output_rate);
  }
  Sums sums;
  for (std::size_t done = 0; done < frames; done += CHUNK_FRAMES) {
    const std::size_t count = std::min(CHUNK_FRAMES, frames - done);
    std::fill_n(sums.left.begin(), count, 0.0f);
    std::fill_n(sums.right.begin(), count, 0.0f);
    // The chunk's frame after which the first fade tick falls.
    const std::size_t first_tick = mixer.tick_counter >= tick_frames ? 0 : tick_frames - mixer.tick_counter - 1;
    for (std::size_t k = 1; k < CHANNEL_COUNT; ++k) {
      Channel& ch = mixer.channels[k];
      if (!ch.playing || !ch.decoder) continue;
      std::size_t tick = first_tick;
      for (std::size_t j = 0; j < count;) {
        const std::size_t end = std::min(count, tick + 1);
        const SpanGain g{clamp_safe(ch.volume, 0.0f, 1.0f) * mixer.group_volume[k], pan_gain[k]};
        if (!mix_channel_span(ch, step[k], g, frame_seconds, sums, j, end)) break;
        j = end;
        if (end == tick + 1) {
          step_fades(ch);
          tick += tick_frames;
        }
      }
    }
    const std::size_t ticks = first_tick < count ? 1 + (count - 1 - first_tick) / tick_frames : 0;
    if (ticks == 0) {
      mixer.tick_counter += static_cast<std::uint32_t>(count);
    } else {
      const std::size_t last_tick = first_tick + (ticks - 1) * tick_frames;
      mixer.tick_counter = static_cast<std::uint32_t>(count - 1 - last_tick);
      // Channels that play without being mixed (channel 0, or nothing loaded) still fade.
      for (std::size_t k = 0; k < CHANNEL_COUNT; ++k) {
        Channel& ch = mixer.channels[k];
        if (!ch.playing || (k != 0 && ch.decoder)) continue;
        for (std::size_t t = 0; t < ticks; ++t) step_fades(ch);
      }
    }
    for (std::size_t j = 0; j < count; ++j) {
      const float out_left = clamp_safe(sums.left[j] * mixer.master_volume, -1.0f, 1.0f);
      const float out_right = clamp_safe(sums.right[j] * mixer.master_volume, -1.0f, 1.0f);
      const std::size_t start = (done + j) * width;
      const std::size_t group = std::min(width, out.size() - start);
      if (group == 1) {
        out[start] = (out_left + out_right) / 2.0f;
      } else {
        out[start] = out_left;
        out[start + 1] = out_right;
        std::fill(out.begin() + static_cast<std::ptrdiff_t>(start + 2),
                  out.begin() + static_cast<std::ptrdiff_t>(start + group), 0.0f);
      }
    }
  }
}

}  // namespace quorin::audio
