#include "engine/loop/input_handling.h"

#include "engine/loop/camera_steps.h"
#include "engine/loop/engine_exit.h"
#include "engine/loop/key_commands.h"
#include "engine/loop/pointer_routing.h"
#include "engine/state/engine.h"

#include <algorithm>

namespace quorin {
namespace {

uint8_t pointer_button(uint8_t code) { return code == BUTTON_LEFT ? POINTER_LEFT : POINTER_RIGHT; }

}  // namespace

void handle_input_record(Engine& engine, const InputRecord& record) {
  const PortOptions& po = engine.settings.port;
  EngineFlags& flags = engine.engine_flags;
  switch (record.kind) {
    case INPUT_CURSOR:
      if (engine.mouse_grabbed) break;
      engine.cursor_pos = {record.a, record.b};
      route_mouse(engine, POINTER_MOVE, POINTER_MOVE);
      break;
    case INPUT_MOTION: {
      if (!engine.mouse_grabbed || !flags.motion_enabled) break;
      const float dy = po.INVERT_Y ? -record.b : record.b;
      const float k = static_cast<float>(po.MOUSE_SPEED) / MOUSE_SPEED_DIVISOR;
      const float scale = engine.renderer.frame.ui_scale;
      engine.camera.vel_yaw += k * record.a / scale;
      engine.camera.vel_pitch += k * dy / scale;
      break;
    }
    case INPUT_PRESS:
      if (record.code <= BUTTON_RIGHT) route_mouse(engine, pointer_button(record.code), POINTER_PRESS);
      break;
    case INPUT_RELEASE:
      if (record.code <= BUTTON_RIGHT) route_mouse(engine, pointer_button(record.code), POINTER_RELEASE);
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
