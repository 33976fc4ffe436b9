/*
 * Finds the spot under the pointer by one of two routes, chosen by the view state. In the node
 * view the window pixel becomes a ray, which is met with the plane of each spot's face and tested
 * in that face's picture pixels. In the zoom view the pixel goes back through the zoom mapping to
 * a scene point. Both routes walk the list of the node or zoom in order, so where spots overlap
 * the earlier one wins.
 */
#include "engine/scene/spot_picking.h"

#include "engine/state/engine.h"
#include "options/port_options.h"
#include "render/camera_projection.h"
#include "render/logical_screen.h"

#include <algorithm>
#include <cmath>

namespace quorin {
namespace {

// Half a face's side: picture coordinates on a face run from 0 to 1024.
constexpr float CUBE_HALF = 512.0f;
constexpr float FACE_EPSILON = 0.000001f;

// Id 0 stands for no object, so it fails even when the table has an entry there.
bool valid(const World& world, ObjectType type, uint64_t id) { return id != 0 && id < object_count(world, type); }

uint64_t current_node(const World& world) {
  return valid(world, TYPE_ROOM, world.current_room) ? world.rooms[world.current_room].cur_node : 0;
}

uint64_t current_zoom(const World& world) {
  if (!valid(world, TYPE_ROOM, world.current_room)) return 0;
  const auto& stack = world.rooms[world.current_room].zoom_stack;
  return stack.empty() ? 0 : stack.back();
}

bool inside(const Spot& spot, float u, float v, float scale) {
  // The far edges are summed in 32-bit integers before the comparison, as the scripts' numbers were.
  const auto right =
      static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(spot.x) + static_cast<uint32_t>(spot.w)));
  const auto bottom =
      static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(spot.y) + static_cast<uint32_t>(spot.h)));
  // Both edges belong to the spot: at scale 1, x = 100 and w = 50 cover 100 to 150 inclusive. A
  // negative width or height covers nothing.
  return scale * static_cast<float>(spot.x) <= u && u <= scale * right && scale * static_cast<float>(spot.y) <= v &&
         v <= scale * bottom;
}

// The ray's hit on the spot's face, in that face's picture pixels; none when the ray does not reach it.
std::optional<gfx::Vec2> face_point(int32_t face, gfx::Vec3 r) {
  float toward = 0;
  switch (face) {
    case 1:
      toward = r.z;
      break;
    case 2:
      toward = -r.z;
      break;
    case 3:
      toward = r.x;
      break;
    case 4:
      toward = -r.x;
      break;
    case 5:
      toward = r.y;
      break;
    case 6:
      toward = -r.y;
      break;
    default:
      return std::nullopt;
  }
  // A ray that runs along the face or away from it has no hit; dividing by such a value would give
  // a huge or mirrored point.
  if (toward <= FACE_EPSILON) return std::nullopt;
  // Stretches the ray to the face's plane. For face 1 and r = (0.6, 0, 0.8), t is 640, px is 384
  // and the point is (128, 512). Points past the face's edge are not cut off here; the spot's
  // rectangle decides.
  const float t = CUBE_HALF / toward;
  const float px = r.x * t;
  const float py = r.y * t;
  const float pz = r.z * t;
  switch (face) {
    case 1:
      return gfx::Vec2{CUBE_HALF - px, CUBE_HALF - py};
    case 2:
      return gfx::Vec2{CUBE_HALF + px, CUBE_HALF - py};
    case 3:
      return gfx::Vec2{CUBE_HALF + pz, CUBE_HALF - py};
    case 4:
      return gfx::Vec2{CUBE_HALF - pz, CUBE_HALF - py};
    case 5:
      return gfx::Vec2{CUBE_HALF - px, CUBE_HALF + pz};
    default:
      return gfx::Vec2{CUBE_HALF - px, CUBE_HALF - pz};
  }
}

}  // namespace

ZoomMapping zoom_mapping(const ZoomFrame& frame) {
  float w = frame.picture_w;
  float h = frame.picture_h;
  if (w <= 0 || h <= 0) {
    w = gfx::LOGICAL_WIDTH;
    h = render::SCENE_HEIGHT;
  }
  const gfx::Vec2 scene = render::picture_scene_size(w, h);
  const float sw = scene.x, sh = scene.y;
  const ZoomMapping interface { frame.ui_scale, frame.ui_scale, frame.ui_offset.x, frame.ui_offset.y };
  // Written as !(sw > 0) so that NaN takes this way out too, before the divisions below.
  if (frame.zoom_scale == SCALE_ORIGINAL || !(sw > 0) || !(sh > 0)) return interface;

  const float kx = frame.window.x / sw;
  const float ky = frame.window.y / sh;
  ZoomMapping m;
  // A 1000 x 500 scene picture in a 1500 x 1000 window gives kx = 1.5 and ky = 2. Fit takes 1.5
  // and leaves 125 pixels above and below; fill takes 2 and runs 250 pixels over on each side.
  switch (frame.zoom_scale) {
    case SCALE_FIT:
      m.sx = m.sy = std::isnan(ky) ? kx : std::min(kx, ky);
      break;
    case SCALE_FILL:
      m.sx = m.sy = std::isnan(ky) ? kx : std::max(kx, ky);
      break;
    case SCALE_STRETCH:
      m.sx = kx;
      m.sy = ky;
      break;
    default:
      return interface;
  }
  m.tx = (frame.window.x - sw * m.sx) / 2;
  // The picture's top edge is at scene y = SCENE_TOP, not 0, so that much is taken off again after
  // centring.
  m.ty = (frame.window.y - sh * m.sy) / 2 - render::SCENE_TOP * m.sy;
  return m;
}

ZoomMapping window_to_scene(const Engine& engine) {
  const gfx::FrameBuilder& f = engine.renderer.frame;
  const gfx::SlotInfo& zoom = f.slots[gfx::SLOT_ZOOM];
  ZoomFrame frame;
  if (zoom.filled) {
    frame.picture_w = static_cast<float>(zoom.width);
    frame.picture_h = static_cast<float>(zoom.height);
  }
  frame.window = f.target_size;
  frame.ui_scale = f.ui_scale;
  frame.ui_offset = f.ui_offset;
  frame.zoom_scale = engine.settings.port.ZOOM_SCALE;
  return zoom_mapping(frame);
}

uint64_t pick_node_spot(const World& world, gfx::Vec3 ray) {
  const uint64_t node = current_node(world);
  if (node >= world.nodes.size()) return 0;
  for (const uint64_t id : world.nodes[node].spots) {
    if (id >= world.spots.size()) continue;
    const Spot& spot = world.spots[id];
    if (!spot.enabled) continue;
    const auto point = face_point(spot.face, ray);
    if (point && inside(spot, point->x, point->y, 1.0f)) return id;
  }
  return 0;
}

uint64_t pick_zoom_spot(const World& world, float scene_x, float scene_y) {
  const uint64_t zoom = current_zoom(world);
  if (!valid(world, TYPE_ZOOM, zoom)) return 0;
  for (const uint64_t id : world.zooms[zoom].spots) {
    if (id >= world.spots.size()) continue;
    const Spot& spot = world.spots[id];
    if (spot.enabled && inside(spot, scene_x, scene_y, render::ZOOM_SPOT_SCALE)) return id;
  }
  return 0;
}

uint64_t pick_spot(const Engine& engine, float x, float y) {
  const World& world = engine.world;
  if (world.view_state == VIEW_NODE) {
    const auto target = render::projection_target(engine.renderer.frame);
    const auto ray = render::pointer_ray(engine.camera, engine.fov, target, x, y);
    return ray ? pick_node_spot(world, *ray) : 0;
  }
  if (world.view_state == VIEW_ZOOM) {
    const ZoomMapping m = window_to_scene(engine);
    // The inverse of the mapping: window pixel back to scene point.
    return pick_zoom_spot(world, (x - m.tx) / m.sx, (y - m.ty) / m.sy);
  }
  return 0;
}

}  // namespace quorin
