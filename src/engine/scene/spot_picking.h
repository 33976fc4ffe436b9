// Which spot lies under the pointer: on a face of the node's cube, or on the zoom picture.
#pragma once

#include "gfx/quad_types.h"
#include "world/world.h"

#include <cstdint>

namespace quorin {

struct Engine;

// A scene point (X, Y) lies at window pixel (X * sx + tx, Y * sy + ty).
struct ZoomMapping {
  float sx = 1;
  float sy = 1;
  float tx = 0;
  float ty = 0;
};

// What the zoom mapping depends on, so that it can be worked out without a renderer.
struct ZoomFrame {
  float picture_w = 0;  // 0: no picture in the zoom slot
  float picture_h = 0;
  gfx::Vec2 window{1, 1};
  float ui_scale = 1;
  gfx::Vec2 ui_offset;
  uint8_t zoom_scale = 0;  // SCALE_ORIGINAL, _FIT, _FILL, _STRETCH
};

ZoomMapping zoom_mapping(const ZoomFrame& frame);
// The mapping for the picture in the zoom slot, the window and ZOOM_SCALE.
ZoomMapping window_to_scene(const Engine& engine);

// The first enabled spot of the current node whose face the ray (a unit direction from the eye)
// reaches inside the spot's rectangle; 0 when none.
uint64_t pick_node_spot(const World& world, gfx::Vec3 ray);
// The first enabled spot of the innermost zoom of the current room that covers the scene point; 0
// when none.
uint64_t pick_zoom_spot(const World& world, float scene_x, float scene_y);

// The spot under the window pixel in the node or zoom view; 0 in any other view or off the scene.
uint64_t pick_spot(const Engine& engine, float x, float y);

}  // namespace quorin
