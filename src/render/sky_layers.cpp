/*
 * Paints the background of one frame from back to front and hands back the animation state for the
 * next one. draw_sky copies the blend out of SkyState, steps its ambience and passes it to the
 * painter for the current weather, which lays plain cube faces first and scrolling dome layers
 * over them, stepping its own scroll offset on the way. The painter also returns the source blend
 * factor for the mask, so the mask is drawn last. The stepped blend survives just through the
 * return value.
 */
#include "render/sky_layers.h"

#include "render/cube_faces.h"
#include "render/scene_views.h"

#include <algorithm>
#include <cmath>

namespace quorin::render {

namespace {

constexpr gfx::Color WHITE = {1, 1, 1, 1};
constexpr size_t FX_CLEAR_SKY = 0, FX_RAIN = 2, FX_OVERCAST = 3;
// The second cloud picture has to sit in the slot right after the first.
constexpr uint32_t SLOT_CLOUDS_2 = gfx::SLOT_CLOUDS + 1;
constexpr uint32_t FLOOR_FACE = 5;

// -1 is off (handled before); above 2 counts as 1, below 1 as 0.
int32_t cloud_detail(int32_t sky_detail) {
  // The painters see 0, 1 or 2. A setting of 3 gives 1 and so draws fewer layers than 2 does; 0
  // leaves the cloud layers out.
  if (sky_detail > 2) return 1;
  return std::max(sky_detail, 0);
}

gfx::Color opaque(const std::array<float, 3>& rgb) { return {rgb[0], rgb[1], rgb[2], 1}; }

void draw_gradient(gfx::FrameBuilder& frame, const gfx::Mat4& camera, const AmbienceBlend& blend) {
  const gfx::Color color = opaque(blend.gradient_color);
  const float lift = blend.gradient_lift;
  // Face 4 gets no gradient, and the floor face takes a different slot, hence the inset worked out
  // per slot.
  for (uint32_t k : {0u, 1u, 2u, 3u, FLOOR_FACE}) {
    const uint32_t slot = k == FLOOR_FACE ? gfx::SLOT_WHITE : gfx::SLOT_GRADIENT;
    const gfx::Vec2 e = half_texel(frame, slot);
    // The lift raises the lower end of v: at 0.25 the quad spans v from 0.25 to 1, less half a
    // texel at each end so that filtering stays off the picture's edge.
    frame.push_scene_quad(slot, gfx::BLEND_SRC_ALPHA, gfx::BLEND_ONE_MINUS_SRC_ALPHA, color, camera, cube_face(k),
                          {gfx::Vec2{e.x, lift + e.y}, {1 - e.x, lift + e.y}, {1 - e.x, 1 - e.y}, {e.x, 1 - e.y}});
  }
}

gfx::BlendCode draw_clear_sky(gfx::FrameBuilder& frame, const Settings& s, const SkyState& sky, AmbienceBlend& blend,
                              const gfx::Mat4& camera, float frame_step) {
  const int32_t detail = cloud_detail(s.SKY_DETAIL);
  // Stepped per call, not scaled by frame_step: from 0 the lift needs about 250 calls to reach its
  // cap.
  blend.gradient_lift = std::min(blend.gradient_lift + GRADIENT_LIFT_STEP, GRADIENT_LIFT_MAX);
  blend.cloud_offset =
      advance_scroll(blend.cloud_offset, static_cast<float>(s.cloud_speed / 10) * frame_step * CLOUD_SCROLL_STEP);
  const std::array<float, 2> alpha = blend.cloud_alpha;  // this frame shows the alphas before the step
  if (detail == 2) advance_cloud_cycle(blend);

  draw_cube_faces(frame, camera, false, 0, gfx::BLEND_ONE, gfx::BLEND_ONE, opaque(blend.sky_color));
  if (detail == 2) draw_gradient(frame, camera, blend);
  if (detail >= 1) {
    const auto& c = blend.cloud_color;
    draw_dome_layer(frame, sky.dome, camera,
                    {gfx::SLOT_CLOUDS,
                     gfx::BLEND_SRC_ALPHA,
                     {c[0], c[1], c[2], alpha[0]},
                     CLOUD_DOME_MODEL,
                     1,
                     blend.cloud_offset});
    if (detail == 2) {
      const float d = CLOUD_LAYER_2_DARKER;
      // Shares dome, model and offset with the first layer, so the two drift together. Each colour
      // channel is 0.06 lower (0.50 becomes 0.44), and the alpha is the second one of the cycle.
      draw_dome_layer(frame, sky.dome, camera,
                      {SLOT_CLOUDS_2,
                       gfx::BLEND_SRC_ALPHA,
                       {c[0] - d, c[1] - d, c[2] - d, alpha[1]},
                       CLOUD_DOME_MODEL,
                       1,
                       blend.cloud_offset});
    }
  }
  return gfx::BLEND_SRC;
}

gfx::BlendCode draw_overcast_sky(gfx::FrameBuilder& frame, const Settings& s, const SkyState& sky, AmbienceBlend& blend,
                                 const gfx::Mat4& camera, float frame_step) {
  const int32_t detail = cloud_detail(s.SKY_DETAIL);
  draw_cube_faces(frame, camera, false, 0, gfx::BLEND_ONE, gfx::BLEND_ONE, {0.25f, 0.25f, 0.25f, 1});
  // Advances at detail 0 too, although no cloud layer is drawn then.
  blend.overcast_offset =
      advance_scroll(blend.overcast_offset, static_cast<float>(s.cloud_speed / 10) * frame_step * CLOUD_SCROLL_STEP);
  const DomeLayer pale{gfx::SLOT_CLOUDS,     gfx::BLEND_SRC_ALPHA, {1, 1, 1, 0.5f}, CLOUD_DOME_MODEL, 1,
                       blend.overcast_offset};
  if (detail >= 1) draw_dome_layer(frame, sky.dome, camera, pale);
  // The identical layer at the same offset, so it strengthens the clouds without adding a second
  // pattern.
  if (detail == 2) draw_dome_layer(frame, sky.dome, camera, pale);
  return gfx::BLEND_SRC;
}

gfx::BlendCode draw_rain_sky(gfx::FrameBuilder& frame, const SkyState& sky, AmbienceBlend& blend,
                             const gfx::Mat4& camera, float frame_step) {
  draw_cube_faces(frame, camera, false, 0, gfx::BLEND_ONE, gfx::BLEND_ONE, WHITE);
  blend.rain_offset = advance_scroll(blend.rain_offset, frame_step * RAIN_SCROLL_STEP);
  // BLEND_DST scales the rain by what the frame already holds, so the white faces must be down
  // before this pass.
  DomeLayer rain{gfx::SLOT_RAIN, gfx::BLEND_DST, {1, 1, 1, 0.5f}, RAIN_DOME_A_MODEL, 2, blend.rain_offset};
  draw_dome_layer(frame, sky.dome, camera, rain);
  rain.src = gfx::BLEND_ONE;
  rain.model = RAIN_DOME_B_MODEL;
  draw_dome_layer(frame, sky.dome, camera, rain);
  return gfx::BLEND_DST;
}

}  // namespace

// Other switches have no say: with just fx[1] on, the answer is None.
Weather sky_weather(const Settings& s) {
  if (s.fx[FX_CLEAR_SKY]) return Weather::Clear;
  if (s.fx[FX_OVERCAST]) return Weather::Overcast;
  if (s.fx[FX_RAIN]) return Weather::Rain;
  return Weather::None;
}

// Taking off the floor also handles backward steps: 0.9 + 0.3 gives 0.2, and 0.1 - 0.3 gives 0.8.
float advance_scroll(float offset, float step) {
  const float moved = offset + step;
  return moved - std::floor(moved);
}

AmbienceBlend draw_sky(gfx::FrameBuilder& frame, const Settings& settings, const SkyState& sky, const gfx::Mat4& camera,
                       float frame_step, bool zoom) {
  AmbienceBlend blend = sky.blend;
  if (settings.SKY_DETAIL == -1) return blend;
  // Runs before the weather is looked at, so the ambience keeps stepping under Weather::None, when
  // nothing is drawn.
  blend_ambience(blend, sky.ambience_ids, false);

  gfx::BlendCode mask_src = gfx::BLEND_SRC;
  switch (sky_weather(settings)) {
    case Weather::None:
      return blend;
    case Weather::Clear:
      mask_src = draw_clear_sky(frame, settings, sky, blend, camera, frame_step);
      break;
    case Weather::Overcast:
      mask_src = draw_overcast_sky(frame, settings, sky, blend, camera, frame_step);
      break;
    case Weather::Rain:
      mask_src = draw_rain_sky(frame, sky, blend, camera, frame_step);
      break;
  }
  // The mask blends with the finished sky by the factor its painter chose, so it has to follow the
  // switch.
  if (zoom) {
    draw_picture(frame, gfx::SLOT_ZOOM_MASK, mask_src, gfx::BLEND_ONE, WHITE);
  } else {
    draw_cube_faces(frame, camera, true, gfx::SLOT_MASKS, mask_src, gfx::BLEND_ONE, WHITE);
  }
  return blend;
}

}  // namespace quorin::render
