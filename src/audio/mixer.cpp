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

// A fresh decoder for a loop restart; it takes over the old sample list to keep its capacity.
bool restart_loop(Channel& ch) {
  ChannelDecoder& old = *ch.decoder;
  auto reader = old.opener(old.file);
  if (!reader) return false;
  old.reader = std::move(reader);
  old.samples.clear();
  old.read_index = 0;
  old.fraction = 0.0;
  old.stream_ended = false;
  ch.position = 0.0;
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

}  // namespace

std::optional<StereoFrame> next_channel_frame(Channel& channel, std::uint32_t output_rate) {
  return next_frame(*channel.decoder, step_of(*channel.decoder, output_rate));
}

void mix_output(Mixer& mixer, std::span<float> out, std::uint16_t device_channels) {
  const std::size_t width = std::max<std::size_t>(device_channels, 1);
  const double frame_seconds = 1.0 / static_cast<double>(mixer.output_rate);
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
  for (std::size_t start = 0; start < out.size(); start += width) {
    float left = 0.0f;
    float right = 0.0f;
    for (std::size_t k = 1; k < CHANNEL_COUNT; ++k) {
      Channel& ch = mixer.channels[k];
      if (!ch.playing || !ch.decoder) continue;
      auto frame = next_frame(*ch.decoder, step[k]);
      if (!frame && ch.looped && restart_loop(ch)) frame = next_frame(*ch.decoder, step[k]);
      if (!frame) {
        ch.playing = false;
        continue;
      }
      ch.position += frame_seconds;
      const float gain = clamp_safe(ch.volume, 0.0f, 1.0f) * mixer.group_volume[k];
      if (ch.decoder->source_channels == 1 && ch.pan != 0.0f) {
        left += pan_gain[k].left * frame->left * gain;
        right += pan_gain[k].right * frame->left * gain;
      } else {
        left += frame->left * gain;
        right += frame->right * gain;
      }
    }
    const float out_left = clamp_safe(left * mixer.master_volume, -1.0f, 1.0f);
    const float out_right = clamp_safe(right * mixer.master_volume, -1.0f, 1.0f);
    const std::size_t group = std::min(width, out.size() - start);
    if (group == 1) {
      out[start] = (out_left + out_right) / 2.0f;
    } else {
      out[start] = out_left;
      out[start + 1] = out_right;
      std::fill(out.begin() + static_cast<std::ptrdiff_t>(start + 2),
                out.begin() + static_cast<std::ptrdiff_t>(start + group), 0.0f);
    }
    if (++mixer.tick_counter >= mixer.tick_frames) {
      mixer.tick_counter = 0;
      for (Channel& ch : mixer.channels) {
        if (ch.playing) step_fades(ch);
      }
    }
  }
}

}  // namespace quorin::audio
