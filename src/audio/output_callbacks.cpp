#include "audio/output_callbacks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace quorin::audio {

std::int16_t to_i16_sample(float sample) {
  const float scaled = sample * 32767.0f;
  if (scaled != scaled) return 0;
  return static_cast<std::int16_t>(std::trunc(std::clamp(scaled, -32768.0f, 32767.0f)));
}

void CallbackState::fill_f32(std::span<float> block) {
  std::lock_guard lock(mixer->mutex);
  mix_output(mixer->mixer, block, device_channels);
}

void CallbackState::fill_i16(std::span<std::int16_t> block) {
  work.resize(block.size());  // never shrinks the capacity, so only a larger block allocates
  {
    std::lock_guard lock(mixer->mutex);
    mix_output(mixer->mixer, work, device_channels);
  }
  std::transform(work.begin(), work.end(), block.begin(), to_i16_sample);
}

void mix_f32_callback(void* userdata, std::uint8_t* stream, int len) {
  // SDL hands over a buffer of its own allocation, aligned for any sample type.
  auto* samples = reinterpret_cast<float*>(stream);
  static_cast<CallbackState*>(userdata)->fill_f32({samples, static_cast<std::size_t>(len) / sizeof(float)});
}

void mix_i16_callback(void* userdata, std::uint8_t* stream, int len) {
  auto* samples = reinterpret_cast<std::int16_t*>(stream);
  static_cast<CallbackState*>(userdata)->fill_i16({samples, static_cast<std::size_t>(len) / sizeof(std::int16_t)});
}

}  // namespace quorin::audio
