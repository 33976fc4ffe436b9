/*
 * Sends each pointer event to the code for the current view, using the cursor_pos that the caller
 * has already updated. Left releases click and right releases step back or open the inventory;
 * both return at once. Moves and presses fall through to the end, where the same screen handlers
 * are called with false, or the journal picks its cursor shape. Fade sources are captured before
 * the view or camera changes, so the order inside the helpers matters.
 */
#include "engine/loop/pointer_routing.h"

#include "engine/loop/camera_steps.h"
#include "engine/scene/click_actions.h"
#include "engine/scene/fade_capture.h"
#include "engine/scene/slideshow_edges.h"
#include "engine/scene/view_switch.h"
#include "engine/screens/inventory.h"
#include "engine/screens/journal.h"
#include "engine/screens/main_menu.h"
#include "engine/screens/menu_hit_test.h"
#include "engine/screens/options_page.h"
#include "engine/screens/prompts.h"
#include "engine/state/engine.h"
#include "engine/state/screen_transitions.h"

#include <optional>

namespace quorin {
namespace {

constexpr int32_t HINT_LEAVE = 4;

void scene_click(Engine& engine) {
  if (engine.world.view_state == VIEW_NODE && engine.settings.QUICKMODE) {
    // Tests whether there is an edge, not its value, so an edge numbered 0 still turns the camera.
    // Without an edge the click goes to the scene as usual.
    if (const std::optional<uint8_t> edge = slideshow_edge(engine)) {
      capture_fade_source(engine, true);
      turn_node_step(engine.camera, static_cast<SlideshowStep>(*edge));
      return;
    }
  }
  handle_scene_pointer(engine, engine.cursor_pos.x, engine.cursor_pos.y, true);
}

void leave_to_previous_view(Engine& engine) {
  capture_fade_source(engine, false);
  return_from_screen(engine);
  show_hint(engine, HINT_LEAVE);
}

// Position 0 is the dummy, so only a real first entry counts.
bool carries_items(const World& world) { return world.inventory.size() > 1 && world.inventory[1] != 0; }

void open_inventory(Engine& engine) {
  show_hint(engine, HINT_OPEN);
  capture_fade_source(engine, false);
  open_screen(engine, VIEW_INVENTORY);
}

// Undoes the interface's offset and scale: x 500 with offset 100 and scale 2 gives 200. The
// journal's limits are compared in these units.
gfx::Vec2 logical_pointer(const Engine& engine) {
  const gfx::FrameBuilder& f = engine.renderer.frame;
  return {(engine.cursor_pos.x - f.ui_offset.x) / f.ui_scale, (engine.cursor_pos.y - f.ui_offset.y) / f.ui_scale};
}

void journal_click(Engine& engine) {
  const gfx::Vec2 at = logical_pointer(engine);
  // Above this limit a click turns the page, with true for the right half; at or below it the
  // journal closes.
  if (at.y < JOURNAL_CLOSE_TOP) {
    engine.cursor_code = CURSOR_JOURNAL_PAGE;
    turn_journal_page(engine, at.x >= JOURNAL_MIDDLE);
  } else {
    engine.cursor_code = CURSOR_JOURNAL_CLOSE;
    close_journal(engine);
  }
}

// A right release on a port-option row steps it backwards.
void step_back_port_option(Engine& engine) {
  const uint32_t page = engine.menu_state.page;
  if (page != PAGE_PORT_OPTIONS_1 && page != PAGE_PORT_OPTIONS_2) return;
  const std::optional<uint32_t> item = menu_item_at(engine);
  // Items before the first row are no option rows, and the unsigned subtraction below would wrap
  // for them.
  if (!item || *item < MENU_FIRST_ROW) return;
  display_options_action(engine, page, *item - MENU_FIRST_ROW, -1);
  refresh_option_rows(engine);
}

}  // namespace

void route_mouse(Engine& engine, PointerEvent event) {
  // The lock drops moves and presses as well as clicks, so nothing under the pointer updates
  // either.
  if (engine.engine_flags.input_locked) return;
  const ViewState view = engine.world.view_state;

  if (event == PointerEvent::LeftRelease) {
    if (view == VIEW_INVENTORY) {
      inventory_click(engine, true);
    } else if (view == VIEW_JOURNAL) {
      journal_click(engine);
    } else if (view == VIEW_MENU) {
      menu_action(engine, true);
    } else if (view == VIEW_PROMPT) {
      route_menu_click(engine, true);
    } else {
      // Reached for VIEW_OVERLAY as well as VIEW_NODE; the edge turn inside is limited to
      // VIEW_NODE.
      scene_click(engine);
    }
    return;
  }
  if (event == PointerEvent::RightRelease) {
    if (view == VIEW_OVERLAY || view == VIEW_INVENTORY) {
      leave_to_previous_view(engine);
    } else if (view == VIEW_JOURNAL) {
      close_journal(engine);
    } else if (view == VIEW_MENU) {
      step_back_port_option(engine);
    } else if (view == VIEW_PROMPT) {
      // Only a pick leaves a prompt.
    } else if (carries_items(engine.world)) {
      open_inventory(engine);
    }
    return;
  }
  if (view == VIEW_INVENTORY) {
    inventory_click(engine, false);
  } else if (view == VIEW_JOURNAL) {
    engine.cursor_code = logical_pointer(engine).y < JOURNAL_CLOSE_TOP ? CURSOR_JOURNAL_PAGE : CURSOR_JOURNAL_CLOSE;
  } else if (view == VIEW_MENU) {
    menu_action(engine, false);
  } else if (view == VIEW_PROMPT) {
    route_menu_click(engine, false);
  }
}

}  // namespace quorin
