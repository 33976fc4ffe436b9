#include "engine/loop/pointer_routing.h"

#include "engine/scene/click_actions.h"
#include "engine/scene/fade_capture.h"
#include "engine/screens/inventory_screen.h"
#include "engine/screens/main_menu.h"
#include "engine/screens/menu_hit_test.h"
#include "engine/screens/options_page.h"
#include "engine/screens/prompts.h"
#include "engine/state/engine.h"
#include "engine/state/not_built.h"

#include <fmt/format.h>

#include <utility>

namespace quorin {
namespace {

constexpr int32_t HINT_LEAVE = 4;

constexpr float EDGE_TOP = 85.4f;
constexpr float EDGE_BOTTOM = 618.6f;
constexpr float EDGE_PITCH = 1.0f;

bool owns_its_pointer(ViewState view) {
  return view == VIEW_INVENTORY || view == VIEW_MENU || view == VIEW_PROMPT || view == VIEW_JOURNAL;
}

// Slideshow mode turns the camera on clicks near the scene's edges; the side margins ignore the
// interface offset.
bool on_slideshow_edge(const Engine& engine) {
  const gfx::FrameBuilder& f = engine.renderer.frame;
  const float s = f.ui_scale;
  const float x = engine.cursor_pos.x / s;
  const float y = (engine.cursor_pos.y - f.ui_offset.y) / s;
  const float width = f.target_size.x / s;
  const float pitch = engine.camera.pitch;
  return (pitch <= EDGE_PITCH && y < EDGE_TOP) || (pitch >= -EDGE_PITCH && y > EDGE_BOTTOM) ||
         x < 0.15f * width - 65.0f || x > 0.85f * width + 65.0f;
}

void scene_click(Engine& engine) {
  if (engine.world.view_state == VIEW_NODE && engine.settings.QUICKMODE && on_slideshow_edge(engine)) {
    log_not_built("turn_node_step");
    return;
  }
  handle_scene_pointer(engine, engine.cursor_pos.x, engine.cursor_pos.y, true);
}

void leave_to_previous_view(Engine& engine) {
  capture_fade_source(engine, false);
  std::swap(engine.world.view_state, engine.world.prev_view_state);
  show_hint(engine, HINT_LEAVE);
}

// A right release on a port-option row steps it backwards.
void step_back_port_option(Engine& engine) {
  const uint32_t page = engine.menu_state.page;
  if (page != PAGE_PORT_OPTIONS_1 && page != PAGE_PORT_OPTIONS_2) return;
  const std::optional<uint32_t> item = menu_item_at(engine);
  if (!item || *item < MENU_FIRST_ROW) return;
  display_options_action(engine, page, *item - MENU_FIRST_ROW, -1);
  refresh_option_rows(engine);
}

}  // namespace

void route_mouse(Engine& engine, uint8_t button, uint8_t action) {
  if (engine.engine_flags.input_locked) return;
  const ViewState view = engine.world.view_state;

  if (button == POINTER_LEFT && action == POINTER_RELEASE) {
    if (view == VIEW_MENU) {
      menu_action(engine, true);
    } else if (view == VIEW_PROMPT) {
      route_menu_click(engine, true);
    } else if (owns_its_pointer(view)) {
      log_not_built(fmt::format("route_mouse({}, {}) in view {}", button, action, static_cast<uint32_t>(view)));
    } else {
      scene_click(engine);
    }
    return;
  }
  if (button == POINTER_RIGHT && action == POINTER_RELEASE) {
    if (view == VIEW_OVERLAY || view == VIEW_INVENTORY) {
      leave_to_previous_view(engine);
    } else if (view == VIEW_MENU) {
      step_back_port_option(engine);
    } else if (view == VIEW_PROMPT) {
      // Only a pick leaves a prompt.
    } else {
      log_not_built(fmt::format("route_mouse({}, {}) in view {}", button, action, static_cast<uint32_t>(view)));
    }
    return;
  }
  if (view == VIEW_MENU) {
    menu_action(engine, false);
  } else if (view == VIEW_PROMPT) {
    route_menu_click(engine, false);
  } else if (owns_its_pointer(view)) {
    log_not_built(fmt::format("route_mouse({}, {}) in view {}", button, action, static_cast<uint32_t>(view)));
  }
}

}  // namespace quorin
