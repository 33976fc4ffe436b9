// The node camera's view direction and its look velocities.
#pragma once

#include <numbers>

namespace quorin::render {

// One whole turn in radians.
inline constexpr float FULL_TURN = 2.0f * std::numbers::pi_v<float>;

// The top of the yaw's range 0..YAW_WRAP. Not 2 pi: scripts aim at this value, and a yaw past
// either end is reset to the other rather than reduced by a modulo.
inline constexpr float YAW_WRAP = 6.28f;

struct CameraState {
  float yaw = 3.1415927f;  // radians; pi looks along +z, growing yaw turns right
  float pitch = 0.0f;      // slope of the look direction, positive looks up
  float accel = 0.0f;      // edge-scroll acceleration
  float vel_yaw = 0.0f;
  float vel_pitch = 0.0f;  // positive looks down
  bool moving = false;     // moved during the previous look update
};

}  // namespace quorin::render
