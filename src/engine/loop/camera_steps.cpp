/*
 * Moves the camera in fixed steps. turn_camera gets a step from camera_step, which only computes,
 * and passes it to apply_camera_step, which changes the camera. Slideshow clicks go through
 * turn_node_step, which sets the camera directly and starts no cross-fade.
 */
#include "engine/loop/camera_steps.h"

#include "engine/scene/fade_capture.h"
#include "engine/state/engine.h"

namespace quorin {
namespace {

constexpr float PITCH_UP = 1.25f;
constexpr float PITCH_DOWN = -1.25f;
constexpr float PITCH_LEVEL = 0.0f;
constexpr float LEVEL_THRESHOLD = 0.3f;
constexpr float SLIDESHOW_PITCH = 1.0f;
constexpr float SLIDESHOW_THRESHOLD = 0.5f;
constexpr float YAW_TOP = 6.28f;

CameraStep turn(float dyaw) { return {true, dyaw, false, 0.0f}; }
CameraStep tilt(float pitch) { return {false, 0.0f, true, pitch}; }

}  // namespace

std::optional<CameraStep> camera_step(KeyAction action, KeyLayout layout, float pitch) {
  const bool levels_first = layout == KeyLayout::MODERN;
  switch (action) {
    case KeyAction::TURN_LEFT:
      return turn(-KEY_YAW_STEP);
    case KeyAction::TURN_RIGHT:
      return turn(KEY_YAW_STEP);
    case KeyAction::LOOK_DOWN:
      // In the MODERN layout a pitch of 1.25 is above 0.3, so the first step down gives 0.0 and
      // the next -1.25.
      return tilt(levels_first && pitch > LEVEL_THRESHOLD ? PITCH_LEVEL : PITCH_DOWN);
    case KeyAction::LOOK_UP:
      return tilt(levels_first && pitch < -LEVEL_THRESHOLD ? PITCH_LEVEL : PITCH_UP);
    case KeyAction::LOOK_LEVEL:
      return tilt(PITCH_LEVEL);
    default:
      return std::nullopt;
  }
}

void apply_camera_step(Engine& engine, const CameraStep& step) {
  // Must come before the camera moves, or the fade would start from the new view.
  capture_fade_source(engine, true);
  if (step.yaw_on) engine.camera.yaw += step.dyaw;
  if (step.pitch_on) engine.camera.pitch = step.pitch;
}

bool turn_camera(Engine& engine, KeyAction action, KeyLayout layout) {
  const std::optional<CameraStep> step = camera_step(action, layout, engine.camera.pitch);
  if (!step) return false;
  apply_camera_step(engine, *step);
  return true;
}

void turn_node_step(render::CameraState& camera, SlideshowStep code) {
  switch (code) {
    case STEP_LEFT:
      camera.yaw -= SLIDESHOW_YAW_STEP;
      break;
    case STEP_RIGHT:
      camera.yaw += SLIDESHOW_YAW_STEP;
      break;
    case STEP_UP:
      // From -1.0 a step up levels to 0.0, and a second one reaches 1.0.
      camera.pitch = camera.pitch < -SLIDESHOW_THRESHOLD ? PITCH_LEVEL : SLIDESHOW_PITCH;
      break;
    case STEP_DOWN:
      camera.pitch = camera.pitch > SLIDESHOW_THRESHOLD ? PITCH_LEVEL : -SLIDESHOW_PITCH;
      break;
  }
  // A yaw of 6.0 plus 0.7855 becomes 0.0, not the remainder of about 0.5.
  if (camera.yaw > YAW_TOP) {
    camera.yaw = 0.0f;
  } else if (camera.yaw < 0.0f) {
    camera.yaw = YAW_TOP;
  }
}

}  // namespace quorin
