// Quarter-turn camera steps by key or gamepad, and the slideshow's eighth-turn edge steps.
#pragma once

#include "engine/state/key_table.h"
#include "render/camera_state.h"

#include <cstdint>
#include <optional>

namespace quorin {

struct Engine;

inline constexpr float KEY_YAW_STEP = 1.57f;
inline constexpr float SLIDESHOW_YAW_STEP = 0.7855f;

// What one step does to the camera: the yaw moves by `dyaw`, the pitch is set to `pitch`.
struct CameraStep {
  bool yaw_on = false;
  float dyaw = 0.0f;
  bool pitch_on = false;
  float pitch = 0.0f;
};

// The step of a camera action; none for any other action. The modern layout levels a tilted camera
// before tilting it the other way, the ORIGINAL one tilts straight to the end.
std::optional<CameraStep> camera_step(KeyAction action, KeyLayout layout, float pitch);

// Starts a short cross-fade from the current picture, then moves the camera. The yaw is not wrapped.
void apply_camera_step(Engine& engine, const CameraStep& step);

// A camera action (also the gamepad's turns): true when it was one and the step was taken.
bool turn_camera(Engine& engine, KeyAction action, KeyLayout layout);

enum SlideshowStep : uint8_t { STEP_LEFT = 1, STEP_RIGHT = 2, STEP_UP = 3, STEP_DOWN = 4 };

// An edge click in slideshow mode. The yaw is put back into 0..6.28 by setting, not wrapping.
void turn_node_step(render::CameraState& camera, SlideshowStep code);

}  // namespace quorin
