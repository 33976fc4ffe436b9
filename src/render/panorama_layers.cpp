/*
 * Draws the panorama faces with their light effects, and the captured picture that fades out over
 * a new view. The effects are timed by looking up the seconds since a start time in a step table,
 * so the drawing itself keeps no state. The caller owns the clocks and the fade progress: it draws
 * with them first, then calls restart_face_clocks, and stores the fade that draw_fade returns.
 */
#include "render/panorama_layers.h"

#include "render/cube_faces.h"

namespace quorin::render {

namespace {

// One stretch of a cycle: the level holds from the previous step's end up to, but not including,
// until. The tables must stay sorted by until, as the lookups take the first match.
struct Step {
  float until;
  int level;
};

// Seconds 10.5 falls before 10.6 but not before 10.4, so it gives level 2. The strongest flash,
// level 3, fills the last half second.
constexpr std::array<Step, 12> LIGHTNING = {{{10.0f, 0},
                                             {10.2f, 1},
                                             {10.4f, 0},
                                             {10.6f, 2},
                                             {15.0f, 0},
                                             {15.5f, 1},
                                             {20.0f, 0},
                                             {20.1f, 1},
                                             {20.2f, 0},
                                             {20.4f, 1},
                                             {30.0f, 0},
                                             {30.5f, 3}}};

constexpr std::array<Step, 20> FLICKER = {
    {{0.1f, 0}, {0.2f, 1}, {0.3f, 0}, {0.4f, 1}, {0.75f, 0}, {0.85f, 1}, {0.9f, 0}, {1.0f, 1}, {1.1f, 2}, {1.2f, 1},
     {1.3f, 0}, {1.4f, 1}, {1.8f, 0}, {1.9f, 1}, {2.0f, 0},  {2.15f, 1}, {2.2f, 0}, {2.3f, 1}, {2.4f, 2}, {2.5f, 1}}};

// Both cycle lengths equal the end of the last step in their table. Change them together, or a
// clock restarts too early or idles at level 0.
constexpr double LIGHTNING_CYCLE = 30.5;
constexpr float FLICKER_CYCLE = 2.5f;
constexpr gfx::Color WHITE = {1, 1, 1, 1};

double seconds_since(FxClock::time_point start, FxClock::time_point now) {
  return std::chrono::duration<double>(now - start).count();
}

// Used for drawing and for restarting the clock, so both agree on when lightning runs.
bool lightning_shows(const FaceEffects& fx) { return !fx.night && fx.rain && !fx.firelight; }
bool flicker_shows(const FaceEffects& fx) { return fx.firelight || fx.dim_flicker; }
float flicker_shift(const FaceEffects& fx) { return fx.dim_flicker ? 0.25f : 0.0f; }

void draw_lightning(gfx::FrameBuilder& frame, const gfx::Mat4& matrix, const FaceEffects& fx) {
  const double t = seconds_since(fx.lightning_start, fx.now);
  const int level = lightning_level(t);
  // Level 0 must leave here, because the arrays below are indexed by level - 1. Between flashes
  // the faces get a half-transparent grey pass.
  if (level == 0) {
    draw_cube_faces(frame, matrix, true, gfx::SLOT_FACES, gfx::BLEND_SRC_ALPHA, gfx::BLEND_ONE_MINUS_SRC_ALPHA,
                    {0.5f, 0.5f, 0.5f, 0.5f});
    return;
  }
  constexpr std::array<float, 3> GLOW = {0.25f, 0.5f, 0.75f};
  constexpr std::array<float, 3> FLASH = {0.05f, 0.15f, 0.2f};
  const float g = GLOW[level - 1];
  // The flash brightens in two passes: the faces are added onto themselves, then a thin white veil
  // goes over everything. Level 3 uses 0.75 for the first and alpha 0.2 for the second.
  draw_cube_faces(frame, matrix, true, gfx::SLOT_FACES, gfx::BLEND_ONE, gfx::BLEND_ONE, {g, g, g, g});
  draw_cube_faces(frame, matrix, false, 0, gfx::BLEND_SRC_ALPHA, gfx::BLEND_ONE_MINUS_SRC_ALPHA,
                  {1, 1, 1, FLASH[level - 1]});
}

void draw_flicker(gfx::FrameBuilder& frame, const gfx::Mat4& matrix, const FaceEffects& fx) {
  const float t = static_cast<float>(seconds_since(fx.flicker_start, fx.now));
  const auto [a1, a2] = flicker_alphas(flicker_level(t, fx.dim_flicker), fx.dim_flicker);
  draw_cube_faces(frame, matrix, false, 0, gfx::BLEND_SRC_ALPHA, gfx::BLEND_ONE, {1.0f, 0.75f, 0.5f, a1});
  draw_cube_faces(frame, matrix, true, gfx::SLOT_FACES, gfx::BLEND_SRC_ALPHA, gfx::BLEND_ONE, {1.0f, 0.75f, 0.5f, a2});
}

// The fade one frame on: it ends once the progress reaches 1.
FadeProgress step_fade(FadeProgress fade, float frame_step, int32_t fade_speed) {
  if (!fade.fade_active) return fade;
  // A fade_speed of 25 adds 0.025 per unit of frame_step, so at step 1 a fade from 0 takes about
  // 40 frames and one from 0.75 about 10.
  const float next = fade.fade_alpha + frame_step * (static_cast<float>(fade_speed) * 0.001f);
  if (next >= 1.0f) return {0, false};
  return {next, true};
}

}  // namespace

int lightning_level(double t) {
  for (const Step& step : LIGHTNING) {
    if (t < step.until) return step.level;
  }
  return 0;
}

int flicker_level(float t, bool dim) {
  // The shift moves each end time, not each length: when dim, the first step lasts until 0.35
  // instead of 0.1, later steps keep their length and the cycle ends at 2.75.
  const float shift = dim ? 0.25f : 0.0f;
  for (const Step& step : FLICKER) {
    if (t < step.until + shift) return step.level;
  }
  return 0;
}

std::array<float, 2> flicker_alphas(int level, bool dim) {
  const float f = dim ? 1.0f : 0.0f;
  switch (level) {
    case 1:
      // The dim form takes a fixed part off each alpha: level 1 falls from 0.05 and 0.5 to 0.015
      // and 0.15.
      return {0.05f - f * 0.035f, 0.5f - f * 0.35f};
    case 2:
      return {0.075f - f * 0.055f, 0.75f - f * 0.55f};
    default:
      return {0.01f - f * 0.05f, 0.1f - f * 0.5f};
  }
}

void draw_faces(gfx::FrameBuilder& frame, const gfx::Mat4& matrix, gfx::BlendCode src, gfx::BlendCode dst,
                const FaceEffects& fx) {
  draw_cube_faces(frame, matrix, true, gfx::SLOT_FACES, src, dst, WHITE);
  // At most one of these passes runs: night wins over lightning, and lightning over the tint. They
  // must follow the base pass, since they blend over its result.
  if (fx.night) {
    draw_cube_faces(frame, matrix, true, gfx::SLOT_FACES, gfx::BLEND_SRC_ALPHA, gfx::BLEND_ONE_MINUS_SRC_ALPHA,
                    {0.1f, 0.1f, 0.5f, 0.5f});
  } else if (lightning_shows(fx)) {
    draw_lightning(frame, matrix, fx);
  } else if (fx.tint_color[3] > 0) {
    draw_cube_faces(frame, matrix, true, gfx::SLOT_MASKS, gfx::BLEND_SRC_ALPHA, gfx::BLEND_ONE_MINUS_SRC_ALPHA,
                    fx.tint_color);
  }
  // Outside the chain above, so firelight can come on top of night or a tint.
  if (flicker_shows(fx)) draw_flicker(frame, matrix, fx);
}

void restart_face_clocks(const FaceEffects& fx, FxClock::time_point& lightning_start,
                         FxClock::time_point& flicker_start) {
  // A hidden effect's clock is left alone. If it shows again after more than a cycle, its first
  // frame finds level 0 and the restart follows here.
  if (lightning_shows(fx) && seconds_since(lightning_start, fx.now) >= LIGHTNING_CYCLE) lightning_start = fx.now;
  if (flicker_shows(fx) &&
      static_cast<float>(seconds_since(flicker_start, fx.now)) >= FLICKER_CYCLE + flicker_shift(fx)) {
    flicker_start = fx.now;
  }
}

void push_full_target(gfx::FrameBuilder& frame, uint32_t slot, gfx::BlendCode src, gfx::BlendCode dst,
                      const gfx::Color& color) {
  // Measured in the target's own size, so the quad also covers borders around the logical screen.
  const float w = frame.target_size.x, h = frame.target_size.y;
  frame.push_quad_points(slot, src, dst, color, {gfx::Vec2{0, 0}, {w, 0}, {w, h}, {0, h}},
                         {gfx::Vec2{0, 0}, {1, 0}, {1, 1}, {0, 1}});
}

FadeProgress draw_fade(gfx::FrameBuilder& frame, FadeProgress fade, float frame_step, int32_t fade_speed) {
  if (!fade.fade_active) return fade;
  // The progress before this frame's step, so the fade's last frame is still drawn.
  push_full_target(frame, gfx::SLOT_CAPTURE, gfx::BLEND_SRC_ALPHA, gfx::BLEND_ONE_MINUS_SRC_ALPHA,
                   {1, 1, 1, 1 - fade.fade_alpha});
  return step_fade(fade, frame_step, fade_speed);
}

}  // namespace quorin::render
