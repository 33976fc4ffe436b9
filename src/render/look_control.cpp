/*
 * Turns the camera once per call, either from stored mouse velocities or from how deep the pointer
 * sits in an edge zone, then wraps the yaw. `camera.moving` carries the result into the next call,
 * where it builds up or clears the edge-scroll acceleration.
 */
#include "render/look_control.h"

#include <algorithm>
#include <cmath>

namespace quorin::render {

namespace {

constexpr float EDGE_ZONE = 0.15f;  // of the view width
constexpr float EDGE_RATE = 0.005f;
constexpr float EDGE_TOP = 150.4f;
constexpr float EDGE_BOTTOM = 553.6f;
constexpr float EDGE_PITCH_LIMIT = 1.75f;
constexpr float MIN_ACCEL = 0.025f;
constexpr float VELOCITY_DEAD = 0.01f;

bool mouse_look(CameraState& camera, float step) {
  bool moved = false;
  const float e = 0.0003f * step;
  if (std::fabs(camera.vel_yaw) > VELOCITY_DEAD) {
    camera.yaw += e * camera.vel_yaw;
    moved = true;
  }
  // A negative velocity raises the pitch, so each direction is checked against the limit it heads
  // for.
  if ((camera.vel_pitch < 0 && camera.pitch <= LOOK_PITCH_MAX) ||
      (camera.vel_pitch > 0 && camera.pitch >= LOOK_PITCH_MIN)) {
    camera.pitch -= e * camera.vel_pitch;
    if (std::fabs(camera.vel_pitch) > VELOCITY_DEAD) moved = true;
  }
  // Raising to the step makes the decay independent of frame rate: two steps of 1 and one step of
  // 2 both leave 0.81.
  const float damping = std::pow(0.9f, step);
  camera.vel_yaw *= damping;
  camera.vel_pitch *= damping;
  camera.pitch = std::clamp(camera.pitch, LOOK_PITCH_MIN, LOOK_PITCH_MAX);
  return moved;
}

// The pitch may overshoot the limits by one step: edge scrolling checks before it moves.
bool edge_look(CameraState& camera, const LookPointer& p, uint32_t cam_speed, float step) {
  bool moved = false;
  // The minimum gets scrolling started, since the acceleration is still 0 on the first call after
  // a rest.
  const float k = step * std::fmax(camera.accel, MIN_ACCEL) * (static_cast<float>(cam_speed) * 0.001f);
  const float zone = EDGE_ZONE * p.width;
  if (p.x < zone) {
    // Speed grows with depth into the zone: at width 1024 the zone is 153.6, and a pointer at 53.6
    // turns by 0.005 * 100 * k.
    camera.yaw -= EDGE_RATE * (zone - p.x) * k;
    moved = true;
  } else if (p.x > p.width - zone) {
    camera.yaw += EDGE_RATE * (p.x - (p.width - zone)) * k;
    moved = true;
  }
  if (p.y < EDGE_TOP && camera.pitch <= EDGE_PITCH_LIMIT) {
    camera.pitch += EDGE_RATE * (EDGE_TOP - p.y) * k;
    moved = true;
  } else if (p.y > EDGE_BOTTOM && camera.pitch >= -EDGE_PITCH_LIMIT) {
    camera.pitch -= EDGE_RATE * (p.y - EDGE_BOTTOM) * k;
    moved = true;
  }
  return moved;
}

}  // namespace

bool update_look(CameraState& camera, const LookPointer& pointer, bool grabbed, uint32_t cam_speed, float step) {
  if (camera.moving) {
    // Grows per call, not per step, reaching 1 after about 40 moving calls.
    if (camera.accel < 1.0f) camera.accel += 0.025f;
  } else {
    camera.accel = 0.0f;
  }
  camera.moving = false;

  const bool moved = grabbed ? mouse_look(camera, step) : edge_look(camera, pointer, cam_speed, step);

  // Passing either end puts the yaw exactly on the other, dropping the overshoot.
  if (camera.yaw > YAW_WRAP) {
    camera.yaw = 0.0f;
  } else if (camera.yaw < 0.0f) {
    camera.yaw = YAW_WRAP;
  }
  camera.moving = moved;
  return moved;
}

}  // namespace quorin::render
