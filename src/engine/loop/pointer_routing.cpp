#include "engine/loop/pointer_routing.h"

#include "engine/loop/camera_steps.h"
#include "engine/scene/click_actions.h"
#include "engine/scene/fade_capture.h"
#include "engine/scene/slideshow_edges.h"
#include "engine/screens/inventory_screen.h"
#include "engine/state/engine.h"
#include "engine/state/not_built.h"

#include <fmt/format.h>

#include <optional>
#include <utility>

namespace quorin {
namespace {

constexpr int32_t HINT_LEAVE = 4;

bool owns_its_pointer(ViewState view) {
  return view == VIEW_INVENTORY || view == VIEW_MENU || view == VIEW_PROMPT || view == VIEW_JOURNAL;
}

void scene_click(Engine& engine) {
  if (engine.world.view_state == VIEW_NODE && engine.settings.QUICKMODE) {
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
  std::swap(engine.world.view_state, engine.world.prev_view_state);
  show_hint(engine, HINT_LEAVE);
}

}  // namespace

void route_mouse(Engine& engine, uint8_t button, uint8_t action) {
  if (engine.engine_flags.input_locked) return;
  const ViewState view = engine.world.view_state;

  if (button == POINTER_LEFT && action == POINTER_RELEASE) {
    if (owns_its_pointer(view)) {
      log_not_built(fmt::format("route_mouse({}, {}) in view {}", button, action, static_cast<uint32_t>(view)));
    } else {
      scene_click(engine);
    }
    return;
  }
  if (button == POINTER_RIGHT && action == POINTER_RELEASE) {
    if (view == VIEW_OVERLAY || view == VIEW_INVENTORY) {
      leave_to_previous_view(engine);
    } else {
      log_not_built(fmt::format("route_mouse({}, {}) in view {}", button, action, static_cast<uint32_t>(view)));
    }
    return;
  }
  if (owns_its_pointer(view))
    log_not_built(fmt::format("route_mouse({}, {}) in view {}", button, action, static_cast<uint32_t>(view)));
}

}  // namespace quorin
