/*
 * Places the pointer picture as one scaled square whose top-left is shifted by a code-dependent
 * hotspot, then, over a target, adds the halo from the same corners and picture.
 */
#include "render/cursor.h"

namespace quorin::render {

float cursor_hotspot_offset(uint32_t cursor_code) {
  switch (cursor_code) {
    case 18:
    case 20:
    case 21:
      return -8;
    case 19:
    case 22:
    case 23:
      return -24;
    default:
      return -32;
  }
}

void draw_cursor(gfx::FrameBuilder& frame, gfx::Vec2 pos, uint32_t cursor_code, CursorState cursor_state) {
  const float s = frame.ui_scale;
  // Code 18 at a ui_scale of 2 gives -16, so the 128-pixel square starts 16 pixels left of and
  // above `pos`.
  const float e = cursor_hotspot_offset(cursor_code) * s;
  const float x0 = pos.x + e, y0 = pos.y + e, x1 = x0 + CURSOR_SIZE * s, y1 = y0 + CURSOR_SIZE * s;
  const std::array<gfx::Vec2, 4> uvs = {gfx::Vec2{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  frame.push_quad_points(cursor_code, gfx::BLEND_SRC_ALPHA, gfx::BLEND_ONE_MINUS_SRC_ALPHA, {1, 1, 1, 1},
                         {gfx::Vec2{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, uvs);
  if (cursor_state != CURSOR_STATE_TARGET) return;
  // Each pass is blended additively and reaches one more logical unit outward on every side.
  for (const float grow : {1.0f, 2.0f}) {
    const float l = grow * s;
    frame.push_quad_points(cursor_code, gfx::BLEND_SRC_ALPHA, gfx::BLEND_ONE, {1, 1, 1, 1},
                           {gfx::Vec2{x0 - l, y0 - l}, {x1 + l, y0 - l}, {x1 + l, y1 + l}, {x0 - l, y1 + l}}, uvs);
  }
}

}  // namespace quorin::render
