/*
 * Compares the pointer, in units of ui_scale, and the camera's pitch with fixed edge zones to
 * choose a turn.
 */
#include "engine/scene/slideshow_edges.h"

#include "engine/state/engine.h"

namespace quorin {
namespace {

constexpr float EDGE_TOP = 85.4f;
constexpr float EDGE_BOTTOM = 618.6f;
constexpr float EDGE_PITCH = 1.0f;
constexpr float SIDE_SHARE = 0.15f;
constexpr float SIDE_MARGIN = 65.0f;

}  // namespace

std::optional<uint8_t> slideshow_edge(const Engine& engine) {
  const gfx::FrameBuilder& f = engine.renderer.frame;
  const float s = f.ui_scale;
  // The side zones ignore the interface offset: they hug the window's own edges.
  const float x = engine.cursor_pos.x / s;
  const float y = (engine.cursor_pos.y - f.ui_offset.y) / s;
  const float width = f.target_size.x / s;
  const float pitch = engine.camera.pitch;
  if (pitch <= EDGE_PITCH && y < EDGE_TOP) return uint8_t{3};
  if (pitch >= -EDGE_PITCH && y > EDGE_BOTTOM) return uint8_t{4};
  // At a width of 1280 the left zone is x below 0.15 * 1280 - 65 = 127 and the right one x above
  // 1153. Below about 433 neither lies inside the window.
  if (x < SIDE_SHARE * width - SIDE_MARGIN) return uint8_t{1};
  if (x > (1.0f - SIDE_SHARE) * width + SIDE_MARGIN) return uint8_t{2};
  return std::nullopt;
}

}  // namespace quorin
