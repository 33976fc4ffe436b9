/*
 * Turns key codes into actions and carries them out, using the port settings for the key bindings.
 * A press is offered to hold_key first, and only an action that is not a held one reaches
 * run_key_action. There the camera gets the first chance, then the options, and what neither takes
 * falls to the switch. A release goes to hold_key alone, so an ordinary action runs on the press.
 */
#include "engine/loop/key_commands.h"

#include "engine/loop/camera_steps.h"
#include "engine/loop/engine_exit.h"
#include "engine/saving/quick_saves.h"
#include "engine/scene/click_actions.h"
#include "engine/scene/fade_capture.h"
#include "engine/screens/inventory.h"
#include "engine/screens/journal.h"
#include "engine/screens/main_menu.h"
#include "engine/screens/option_actions.h"
#include "engine/sound/feedback.h"
#include "engine/sound/sound_handlers.h"
#include "engine/state/engine.h"
#include "engine/state/screen_transitions.h"

#include <string>

namespace quorin {
namespace {
void back_out(Engine& engine) {
  // Read before the held item is dropped, so the switch acts on the view in which the key was
  // pressed.
  const ViewState view = engine.world.view_state;
  drop_held_item(engine);
  switch (view) {
    case VIEW_INVENTORY:
      capture_fade_source(engine, false);
      return_from_screen(engine);
      break;
    case VIEW_OVERLAY:
      close_overlay(engine);
      break;
    // Here the key does no more than put down the held item; the menu or prompt stays open.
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

bool hold_key(Engine& engine, KeyAction action, bool held) {
  if (action == KeyAction::HOLD_OUTLINES) {
    engine.hotspot_key_held = held;
  } else if (action == KeyAction::HOLD_HISTORY) {
    engine.history_key_held = held;
  } else {
    return false;
  }
  return true;
}

void run_key_action(Engine& engine, KeyAction action) {
  // True means the action was a camera step and is used up, so nothing below may run for it.
  if (turn_camera(engine, action, key_layout(engine.settings.port))) return;
  if (option_action(engine, action)) {
    // The options page shows these values; the page itself rebuilds its rows after a click.
    if (engine.world.view_state == VIEW_MENU) refresh_option_rows(engine);
    return;
  }
  switch (action) {
    case KeyAction::QUICK_SAVE:
      quick_save(engine);
      break;
    case KeyAction::QUICK_LOAD:
      quick_load_behind_black(engine);
      break;
    case KeyAction::FULLSCREEN:
      // Flipped first, because the call below passes on the new value.
      engine.settings.FULLSCREEN = !engine.settings.FULLSCREEN;
      set_fullscreen_borderless(engine.platform, engine.settings.FULLSCREEN);
      break;
    case KeyAction::BACK:
      back_out(engine);
      break;
    default:
      break;
  }
}

void key_down(Engine& engine, KeyCode key) {
  const KeyAction action = key_action(key, engine.settings.port);
  if (!hold_key(engine, action, true)) run_key_action(engine, action);
}

void key_up(Engine& engine, KeyCode key) { hold_key(engine, key_action(key, engine.settings.port), false); }

}  // namespace quorin
