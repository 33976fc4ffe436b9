// What the device's data callback does with each block, apart from SDL so that it can be tested.
#pragma once

#include "audio/mixer.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace quorin::audio {

// Truncates towards zero after scaling by 32767: full scale is +-32767, NaN is 0.
std::int16_t to_i16_sample(float sample);

// Owned by the audio output; the device thread is its only user while the device is open.
struct CallbackState {
  std::shared_ptr<SharedMixer> mixer;
  std::uint16_t device_channels = 2;
  std::vector<float> work;  // the i16 path's mix buffer, reused from block to block

  void fill_f32(std::span<float> block);
  // Mixes under the lock into `work`, then converts outside it.
  void fill_i16(std::span<std::int16_t> block);
};

// SDL_AudioCallback entry points; `userdata` is a CallbackState.
void mix_f32_callback(void* userdata, std::uint8_t* stream, int len);
void mix_i16_callback(void* userdata, std::uint8_t* stream, int len);

}  // namespace quorin::audio
