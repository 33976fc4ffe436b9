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

constexpr KeyCode KEY_W = letter_key('W'), KEY_S = letter_key('S'), KEY_D = letter_key('D');

CameraStep turn(float dyaw) { return {true, dyaw, false, 0.0f}; }
CameraStep tilt(float pitch) { return {false, 0.0f, true, pitch}; }

}  // namespace

std::optional<CameraStep> modern_camera_step(KeyCode key, float pitch) {
  if (key == KEY_A || key == KEY_LEFT || key == numpad_key(4)) return turn(-KEY_YAW_STEP);
  if (key == KEY_D || key == KEY_RIGHT || key == numpad_key(6)) return turn(KEY_YAW_STEP);
  if (key == KEY_S || key == KEY_DOWN || key == numpad_key(2))
    return tilt(pitch > LEVEL_THRESHOLD ? PITCH_LEVEL : PITCH_DOWN);
  if (key == KEY_W || key == KEY_UP || key == numpad_key(8))
    return tilt(pitch < -LEVEL_THRESHOLD ? PITCH_LEVEL : PITCH_UP);
  if (key == KEY_SPACE || key == numpad_key(5)) return tilt(PITCH_LEVEL);
  return std::nullopt;
}

std::optional<CameraStep> original_camera_step(KeyCode key) {
  if (key == KEY_A || key == KEY_LEFT || key == numpad_key(1)) return turn(-KEY_YAW_STEP);
  if (key == KEY_D || key == KEY_UP || key == numpad_key(4)) return turn(KEY_YAW_STEP);
  if (key == KEY_W || key == KEY_RIGHT) return tilt(PITCH_UP);
  if (key == KEY_S || key == KEY_DOWN) return tilt(PITCH_DOWN);
  if (key == KEY_SPACE || key == numpad_key(5)) return tilt(PITCH_LEVEL);
  return std::nullopt;
}

void apply_camera_step(Engine& engine, const CameraStep& step) {
  capture_fade_source(engine, true);
  if (step.yaw_on) engine.camera.yaw += step.dyaw;
  if (step.pitch_on) engine.camera.pitch = step.pitch;
}

bool turn_camera_by_key(Engine& engine, KeyCode key) {
  const std::optional<CameraStep> step = modern_camera_step(key, engine.camera.pitch);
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
      camera.pitch = camera.pitch < -SLIDESHOW_THRESHOLD ? PITCH_LEVEL : SLIDESHOW_PITCH;
      break;
    case STEP_DOWN:
      camera.pitch = camera.pitch > SLIDESHOW_THRESHOLD ? PITCH_LEVEL : -SLIDESHOW_PITCH;
      break;
  }
  if (camera.yaw > YAW_TOP) {
    camera.yaw = 0.0f;
  } else if (camera.yaw < 0.0f) {
    camera.yaw = YAW_TOP;
  }
}

}  // namespace quorin
