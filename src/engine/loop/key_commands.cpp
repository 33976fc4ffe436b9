#include "engine/loop/key_commands.h"

#include "engine/loop/camera_steps.h"
#include "engine/loop/engine_exit.h"
#include "engine/saving/quick_saves.h"
#include "engine/scene/click_actions.h"
#include "engine/scene/fade_capture.h"
#include "engine/screens/inventory_screen.h"
#include "engine/screens/journal.h"
#include "engine/screens/main_menu.h"
#include "engine/sound/feedback.h"
#include "engine/sound/sound_handlers.h"
#include "engine/state/engine.h"

#include <array>
#include <string>
#include <utility>

namespace quorin {
namespace {

constexpr int32_t SPEED_NORMAL = 50;
constexpr int32_t SPEED_FAST = 75;
constexpr int32_t SPEED_SLOW = 25;
constexpr int32_t GAMMA_STEPS = 4;
constexpr std::array<const char*, GAMMA_STEPS> GAMMA_NAMES = {"DISABLED", "LOW", "NORMAL", "HIGH"};

const char* on_off(bool on) { return on ? "ON" : "OFF"; }

const char* speed_name(int32_t speed) {
  if (speed == SPEED_FAST) return "FAST";
  if (speed == SPEED_SLOW) return "SLOW";
  return "NORMAL";
}

void back_out(Engine& engine) {
  const ViewState view = engine.world.view_state;
  drop_held_item(engine);
  World& world = engine.world;
  switch (view) {
    case VIEW_INVENTORY:
      capture_fade_source(engine, false);
      std::swap(world.view_state, world.prev_view_state);
      break;
    case VIEW_OVERLAY: {
      capture_fade_source(engine, false);
      std::swap(world.view_state, world.prev_view_state);
      const uint64_t overlay = world.bound(TYPE_OVERLAY);
      if (overlay != 0 && overlay < world.overlays.size()) {
        const std::string sound = world.overlays[overlay].close_sound;
        play_fx(engine, sound);
      }
      break;
    }
    case VIEW_MENU:
    case VIEW_PROMPT:
      break;
    case VIEW_JOURNAL:
      close_journal(engine);
      break;
    default:
      if (engine.menu_state.escape_opens_menu) {
        show_menu(engine);
      } else {
        terminate_engine(engine);
      }
      break;
  }
}

}  // namespace

int32_t next_speed(int32_t speed) {
  if (speed == SPEED_NORMAL) return SPEED_FAST;
  if (speed == SPEED_FAST) return SPEED_SLOW;
  return SPEED_NORMAL;
}

bool option_key(GameState& state, KeyCode key) {
  Settings& s = state.settings;
  if (key == function_key(1)) {
    s.HINTS = !s.HINTS;
    show_feedback(state, std::string("hints ") + on_off(s.HINTS));
  } else if (key == function_key(2)) {
    s.SURROUND = !s.SURROUND;
    show_feedback(state, std::string("surround music ") + on_off(s.SURROUND));
  } else if (key == function_key(9)) {
    s.CAM_SPEED = next_speed(s.CAM_SPEED);
    show_feedback(state, std::string("camera speed ") + speed_name(s.CAM_SPEED));
  } else if (key == function_key(10)) {
    s.TXT_SPEED = next_speed(s.TXT_SPEED);
    show_feedback(state, std::string("text speed ") + speed_name(s.TXT_SPEED));
  } else if (key == function_key(12)) {
    // A non-negative remainder even for a value that slipped past the settings reader's clamp.
    s.GAMMA = ((s.GAMMA + 1) % GAMMA_STEPS + GAMMA_STEPS) % GAMMA_STEPS;
    show_feedback(state, std::string("gamma correction ") + GAMMA_NAMES[static_cast<size_t>(s.GAMMA)]);
  } else if (key == letter_key('L')) {
    s.LOG = !s.LOG;
  } else {
    return false;
  }
  return true;
}

void handle_key(Engine& engine, KeyCode key) {
  if (engine.settings.port.KEYS && turn_camera_by_key(engine, key)) return;
  // With the modern layout only Numpad 1 is left over for the original table.
  if (const std::optional<CameraStep> step = original_camera_step(key)) {
    apply_camera_step(engine, *step);
    return;
  }
  if (option_key(engine, key)) return;
  if (key == function_key(5)) {
    quick_save(engine);
  } else if (key == function_key(7)) {
    quick_load_behind_black(engine);
  } else if (key == function_key(11)) {
    engine.settings.FULLSCREEN = !engine.settings.FULLSCREEN;
    set_fullscreen_borderless(engine.platform, engine.settings.FULLSCREEN);
  } else if (key == KEY_ESCAPE) {
    back_out(engine);
  }
}

}  // namespace quorin
