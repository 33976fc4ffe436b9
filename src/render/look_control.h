// The node view's free look: mouse-look velocities or the pointer held near a screen edge.
#pragma once

#include "render/camera_state.h"

#include <cstdint>

namespace quorin::render {

inline constexpr float LOOK_PITCH_MIN = -2.0f;
inline constexpr float LOOK_PITCH_MAX = 1.75f;

// The pointer and the view width in logical units.
struct LookPointer {
  float x = 0;
  float y = 0;
  float width = 1024;
};

// One frame's turn; true when the camera moved. `step` is the frame step in sixtieths of a second.
bool update_look(CameraState& camera, const LookPointer& pointer, bool grabbed, uint32_t cam_speed, float step);

}  // namespace quorin::render
