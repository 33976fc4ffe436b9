// What lies behind the node and zoom pictures: the clear, overcast or rainy sky tinted by the
// ambience, and the mask layer that whitens it wherever the pictures hide the sky.
#pragma once

#include "gfx/frame_builder.h"
#include "options/settings.h"
#include "render/ambience_blend.h"
#include "render/sky_dome.h"

#include <array>
#include <cstdint>
#include <span>

namespace quorin::render {

inline constexpr float GRADIENT_LIFT_STEP = 0.001f;
inline constexpr float GRADIENT_LIFT_MAX = 0.25f;
inline constexpr float CLOUD_SCROLL_STEP = 0.00005f;
inline constexpr float RAIN_SCROLL_STEP = 0.035f;
inline constexpr float CLOUD_LAYER_2_DARKER = 0.06f;

enum class Weather { None, Clear, Overcast, Rain };

// Clear wins over overcast, overcast over rain.
Weather sky_weather(const Settings& settings);

// What the sky is drawn from; the engine owns the blend and stores back what a frame returns.
struct SkyState {
  AmbienceBlend blend;
  std::array<int32_t, 3> ambience_ids = {311, 311, 311};
  std::span<const SkyVertex> dome;
};

// The offset advanced by step, less its whole part: with repeating pictures the same picture, and
// small enough that hours of play never cost texture-coordinate precision.
float advance_scroll(float offset, float step);

// Draws the sky layers and then the mask layer (the zoom mask in the zoom view, the six face masks
// in the node view). Nothing at all with SKY_DETAIL -1 or no weather switch on. Returns the blend
// with the colours, the scroll offsets and the cloud cycle stepped once, as this call leaves them
// (unchanged with SKY_DETAIL -1).
[[nodiscard]] AmbienceBlend draw_sky(gfx::FrameBuilder& frame, const Settings& settings, const SkyState& sky,
                                     const gfx::Mat4& camera, float frame_step, bool zoom);

}  // namespace quorin::render
