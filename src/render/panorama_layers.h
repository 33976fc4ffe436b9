// The node's face layer with its light effects (night, rain and lightning, ambience tint, firelight),
// and the cross-fade from the captured picture.
#pragma once

#include "gfx/frame_builder.h"

#include <array>
#include <chrono>
#include <cstdint>

namespace quorin::render {

using FxClock = std::chrono::steady_clock;

// Level of the 30.5-second lightning cycle at t seconds (0 dark, 1..3 flashes); t >= 30.5 is 0.
int lightning_level(double t);

// Level of the firelight cycle at t seconds; `dim` stretches every step by a quarter second.
int flicker_level(float t, bool dim);
// Alphas of the flicker's glow cube and face passes at a level.
std::array<float, 2> flicker_alphas(int level, bool dim);

struct FaceEffects {
  bool night = false;        // switch 1031
  bool rain = false;         // switch 1032
  bool firelight = false;    // switch 1036
  bool dim_flicker = false;  // switch 1037
  std::array<float, 4> tint_color{};
  FxClock::time_point now;
  FxClock::time_point lightning_start;  // restarted by restart_face_clocks when a cycle ends
  FxClock::time_point flicker_start;
};

// The faces from slots 0..5 with (src, dst), then the one light pass that applies, then the flicker.
void draw_faces(gfx::FrameBuilder& frame, const gfx::Mat4& matrix, gfx::BlendCode src, gfx::BlendCode dst,
                const FaceEffects& fx);

// After a frame that drew the faces with fx: restarts the lightning and flicker clocks whose cycle
// had ended, so that frame still showed the old cycle's end.
void restart_face_clocks(const FaceEffects& fx, FxClock::time_point& lightning_start,
                         FxClock::time_point& flicker_start);

// The cross-fade's progress; the engine owns it, a frame hands back the value it moved on to.
struct FadeProgress {
  float fade_alpha = 0;  // starts at 0 for a full fade, 0.75 for a short one
  bool fade_active = false;
};

// While a fade runs: the captured picture over the whole target at 1 - progress. Returns the fade
// one step on, for the next layer of this frame or the next frame.
[[nodiscard]] FadeProgress draw_fade(gfx::FrameBuilder& frame, FadeProgress fade, float frame_step, int32_t fade_speed);

// A quad over the whole render target, not only the logical screen.
void push_full_target(gfx::FrameBuilder& frame, uint32_t slot, gfx::BlendCode src, gfx::BlendCode dst,
                      const gfx::Color& color);

}  // namespace quorin::render
