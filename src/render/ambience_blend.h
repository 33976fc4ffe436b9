// The sky and light colours that drift toward the ambience presets chosen by the script, and the
// cross-fade cycle of the two cloud layers.
#pragma once

#include <array>
#include <cstdint>

namespace quorin::render {

inline constexpr std::array<int32_t, 3> AMBIENCE_KEYS = {1042, 1043, 1044};
inline constexpr int32_t AMBIENCE_PRESET_FIRST = 309;
inline constexpr float AMBIENCE_COLOR_STEP = 0.0001f;
inline constexpr float AMBIENCE_TINT_STEP = 0.001f;
inline constexpr float CLOUD_ALPHA_STEP = 0.0005f;
inline constexpr float CLOUD_TIMER_STEP = 0.001f;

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

struct AmbiencePreset {
  std::array<float, 3> sky_color;
  std::array<float, 3> gradient_color;
  std::array<float, 3> cloud_color;
  std::array<float, 4> tint_color;
};

// The row of an ambience id; ids without a row of their own share the default one.
const AmbiencePreset& ambience_preset(int32_t id);

// ids[0] chooses the sky and gradient colours, ids[1] the clouds, ids[2] the face tint. The first
// use (or force) takes the targets at once; later calls move one step toward them.
void blend_ambience(AmbienceBlend& blend, const std::array<int32_t, 3>& ids, bool force);

// One step of the cloud layers' cross-fade: 0 -> 1 -> 3 -> 4 -> 5 -> 6 -> 0.
void advance_cloud_cycle(AmbienceBlend& blend);

}  // namespace quorin::render
