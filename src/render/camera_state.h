// The node camera's view direction and its look velocities.
#pragma once

namespace quorin::render {

struct CameraState {
  float yaw = 3.1415927f;  // radians; pi looks along +z, growing yaw turns right
  float pitch = 0.0f;      // slope of the look direction, positive looks up
  float accel = 0.0f;      // edge-scroll acceleration
  float vel_yaw = 0.0f;
  float vel_pitch = 0.0f;  // positive looks down
  bool moving = false;     // moved during the previous look update
};

}  // namespace quorin::render
