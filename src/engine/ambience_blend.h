// Sky and light values blended toward the ambience presets.
#pragma once

#include <array>
#include <cstdint>

namespace quorin {

struct AmbienceBlend {
  std::array<float, 3> sky_color{};
  std::array<float, 3> gradient_color{};
  std::array<float, 3> cloud_color{};
  std::array<float, 4> tint_color{};
  std::array<float, 2> cloud_alpha = {1.0f, 0.0f};
  uint32_t cloud_phase = 0;
  float cloud_timer = 0.0f;
  float cloud_offset = 0.0f;
  float overcast_offset = 0.0f;
  float rain_offset = 0.0f;
  float gradient_lift = 0.0f;
  bool initialized = false;  // the colours hold a blend
};

}  // namespace quorin
