// One frame of the running game: time step, mouse-look grab, hover, drawing, subtitles, script
// timers, and the automated-run requests of the command line for this frame number.
#pragma once

#include "engine/state/engine.h"

#include <string>
#include <vector>

namespace quorin {

inline constexpr double FRAME_STEP_CAP_SECONDS = 0.25;
inline constexpr float STEPS_PER_SECOND = 60.0f;
inline constexpr float FRAME_STEP_MIN = 0.05f;
inline constexpr float FRAME_STEP_MAX = 10.0f;

// Sixtieths of a second covered by a frame that took `dt_seconds`, limited so that a stall never
// becomes one huge step, times the settings' factor.
float frame_step_for(double dt_seconds, float factor);

// One whole-second timer tick: counts the global timers (only when `include_global`), then the
// current room's, and disarms those that fire. Gives their function names in that order.
std::vector<std::string> count_timer_tick(World& world, bool include_global);

// Where the pointer is held while the mouse-look grab is on: the centre of the scene.
CursorPos grab_centre(const gfx::FrameBuilder& frame);

void frame_tick(Engine& engine);

}  // namespace quorin
