/*
 * Applies the shell's input records to the engine one at a time, in the order they came. Cursor
 * and button records end in route_mouse, key records in key_down and key_up, while motion, pad and
 * look records act on the camera. Button records first pass a click guard, whose per-button state
 * links a press to its release and to the press before it. Since a record can change the view or
 * request a quit, each one is judged by the state its predecessors left.
 */
#include "engine/loop/input_handling.h"

#include "engine/loop/camera_steps.h"
#include "engine/loop/engine_exit.h"
#include "engine/loop/key_commands.h"
#include "engine/loop/pointer_routing.h"
#include "engine/state/engine.h"

#include <algorithm>

namespace quorin {
namespace {

PointerEvent press_of(uint8_t code) { return code == BUTTON_LEFT ? PointerEvent::LeftPress : PointerEvent::RightPress; }
PointerEvent release_of(uint8_t code) {
  return code == BUTTON_LEFT ? PointerEvent::LeftRelease : PointerEvent::RightRelease;
}

ShownScreen shown_screen(const Engine& engine) {
  return {engine.world.view_state, engine.menu_state.page, engine.menu_state.prompt_open};
}

// The second press of a double click on a screen that its first click opened is the player's hand
// still clicking, not a choice on the new screen: it and its release are dropped.
bool admit_press(Engine& engine, const InputRecord& record) {
  ClickGuard& guard = engine.click_guard;
  const ShownScreen now = shown_screen(engine);
  // Must run before the stored screen is overwritten. If a first click opened another screen, the
  // second press (clicks 2) finds the old one stored and is dropped; a press with clicks 1 is
  // admitted even then.
  const bool changed = now != guard.pressed_on[record.code];
  guard.pressed_on[record.code] = now;
  guard.drop_release[record.code] = record.clicks > 1 && changed;
  return !guard.drop_release[record.code];
}

bool admit_release(Engine& engine, uint8_t code) {
  const bool drop = engine.click_guard.drop_release[code];
  engine.click_guard.drop_release[code] = false;
  return !drop;
}

}  // namespace

void handle_input_record(Engine& engine, const InputRecord& record) {
  const PortOptions& po = engine.settings.port;
  EngineFlags& flags = engine.engine_flags;
  switch (record.kind) {
    case INPUT_CURSOR:
      if (engine.mouse_grabbed) break;
      engine.cursor_pos = {record.a, record.b};
      route_mouse(engine, PointerEvent::Move);
      break;
    case INPUT_MOTION: {
      if (!engine.mouse_grabbed || !flags.motion_enabled) break;
      const float dy = po.INVERT_Y ? -record.b : record.b;
      // With MOUSE_SPEED 10, k is 2, so a motion of 30 at ui_scale 2 adds 30 to the yaw velocity.
      const float k = static_cast<float>(po.MOUSE_SPEED) / MOUSE_SPEED_DIVISOR;
      const float scale = engine.renderer.frame.ui_scale;
      engine.camera.vel_yaw += k * record.a / scale;
      engine.camera.vel_pitch += k * dy / scale;
      break;
    }
    case INPUT_PRESS:
      // The code is also the index into the guard's arrays, so higher button codes must be stopped
      // before admit_press sees them.
      if (record.code <= BUTTON_RIGHT && admit_press(engine, record)) {
        route_mouse(engine, press_of(record.code));
      }
      break;
    case INPUT_RELEASE:
      if (record.code <= BUTTON_RIGHT && admit_release(engine, record.code)) {
        route_mouse(engine, release_of(record.code));
      }
      break;
    case INPUT_KEY_DOWN:
      key_down(engine, record.code);
      break;
    case INPUT_KEY_UP:
      key_up(engine, record.code);
      break;
    case INPUT_PAD_TURN:
      turn_camera(engine, pad_turn_action(record.code), KeyLayout::MODERN);
      break;
    case INPUT_LOOK: {
      // Look records set the angles directly instead of adding velocity; only the pitch is limited
      // here.
      if (!flags.motion_enabled || flags.input_locked || engine.world.view_state != VIEW_NODE) break;
      const float dy = po.INVERT_Y ? -record.b : record.b;
      engine.camera.pitch = std::clamp(engine.camera.pitch + dy, LOOK_PITCH_MIN, LOOK_PITCH_MAX);
      engine.camera.yaw += record.a;
      break;
    }
    case INPUT_RESIZE:
      gfx::resize_surface(engine.renderer, record.a_u32(), record.b_u32());
      break;
    case INPUT_QUIT:
      quit_on_request(engine);
      break;
    default:
      break;
  }
}

void handle_input_batch(Engine& engine, std::span<const InputRecord> batch) {
  for (const InputRecord& record : batch) {
    if (engine.engine_flags.quit_requested) return;
    handle_input_record(engine, record);
  }
}

}  // namespace quorin
