/*
 * Draws the two scene views and hands back the fade and sky blend they moved on to, which the
 * caller must feed into the next frame. Both views work from back to front: sky if it applies,
 * then the picture, the hotspot outlines and finally the cross-fade. The node view places
 * everything on cube faces through the camera matrix, while the zoom view draws flat pictures
 * under a temporary mapping. The outlines of both share one pulse taken from the wall clock.
 */
#include "render/scene_views.h"

#include "render/camera_projection.h"
#include "render/cube_faces.h"
#include "render/sky_layers.h"

#include <algorithm>
#include <cmath>

namespace quorin::render {

namespace {

constexpr gfx::Color WHITE = {1, 1, 1, 1};

// Outline colours are added to the picture, so g scales their brightness. The border lies over the
// fill: at g = 1 its red adds 0.05 + 0.3 = 0.35.
gfx::Color fill_color(float g) { return {0.05f * g, 0.12f * g, 0.13f * g, 1}; }
gfx::Color border_color(float g) { return {0.3f * g, 0.65f * g, 0.7f * g, 1}; }

// Decides whether the picture is multiplied onto the sky or simply added, so it must be asked
// before the picture is drawn.
bool sky_shows(const Settings& s) { return s.SKY_DETAIL != -1 && sky_weather(s) != Weather::None; }

const Room& current_room(const World& world) {
  // An unknown room number falls back to room 0, so the world needs at least one room.
  return world.current_room < world.rooms.size() ? world.rooms[world.current_room] : world.rooms[0];
}

void push_face_rect(gfx::FrameBuilder& frame, const gfx::Mat4& matrix, int32_t face, float x0, float y0, float x1,
                    float y1, const gfx::Color& color) {
  frame.push_scene_quad(gfx::SLOT_WHITE, gfx::BLEND_ONE, gfx::BLEND_ONE, color, matrix,
                        cube_face_corners(face, {gfx::Vec2{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}),
                        {gfx::Vec2{0, 0}, {1, 0}, {1, 1}, {0, 1}});
}

void draw_node_outlines(gfx::FrameBuilder& frame, const SceneInputs& in, const gfx::Mat4& matrix) {
  const World& world = *in.world;
  const uint64_t node_id = current_room(world).cur_node;
  // The same fallback for nodes: node 0 must exist.
  const Node& node = node_id < world.nodes.size() ? world.nodes[node_id] : world.nodes[0];
  const float g = hotspot_pulse(in.wall_seconds);
  for (const uint64_t id : node.spots) {
    const Spot* found = spot_outline_of(id, world.spots);
    if (!found) continue;
    const Spot& spot = *found;
    const float x = static_cast<float>(spot.x), y = static_cast<float>(spot.y);
    const float r = x + static_cast<float>(spot.w), b = y + static_cast<float>(spot.h);
    push_face_rect(frame, matrix, spot.face, x, y, r, b, fill_color(g));
    push_face_rect(frame, matrix, spot.face, x, y, r, y + 3, border_color(g));
    push_face_rect(frame, matrix, spot.face, x, b - 3, r, b, border_color(g));
    // The side bars start 3 below the top and stop 3 above the bottom. The blend is additive, so
    // overlapping corners would come out brighter.
    push_face_rect(frame, matrix, spot.face, x, y + 3, x + 3, b - 3, border_color(g));
    push_face_rect(frame, matrix, spot.face, r - 3, y + 3, r, b - 3, border_color(g));
  }
}

void push_white_rect(gfx::FrameBuilder& frame, const std::array<float, 4>& rect, const gfx::Color& color) {
  frame.push_screen_rect(gfx::SLOT_WHITE, gfx::BLEND_ONE, gfx::BLEND_ONE, color, rect, {0, 0, 1, 1});
}

void draw_zoom_rects(gfx::FrameBuilder& frame, const SceneInputs& in) {
  const World& world = *in.world;
  const Room& room = current_room(world);
  // With no zoom open the id is 0, and entry 0 of the zoom list is used if there is one.
  const uint64_t zoom_id = room.zoom_stack.empty() ? 0 : room.zoom_stack.back();
  if (zoom_id >= world.zooms.size()) return;
  const float g = hotspot_pulse(in.wall_seconds);
  for (const uint64_t id : world.zooms[zoom_id].spots) {
    const Spot* spot = spot_outline_of(id, world.spots);
    if (!spot) continue;
    const int32_t x = spot->x, y = spot->y, w = spot->w, h = spot->h;
    const float x0 = ZOOM_SPOT_SCALE * static_cast<float>(x), y0 = ZOOM_SPOT_SCALE * static_cast<float>(y);
    // The far edge is summed in whole picture units and then scaled, as the near edge is, so the
    // rectangle keeps to the picture's scale. The borders are 2 wide after scaling.
    const float x1 = ZOOM_SPOT_SCALE * static_cast<float>(x + w), y1 = ZOOM_SPOT_SCALE * static_cast<float>(y + h);
    push_white_rect(frame, {x0, y0, x1, y1}, fill_color(g));
    push_white_rect(frame, {x0, y0, x1, y0 + 2}, border_color(g));
    push_white_rect(frame, {x0, y1 - 2, x1, y1}, border_color(g));
    push_white_rect(frame, {x0, y0 + 2, x0 + 2, y1 - 2}, border_color(g));
    push_white_rect(frame, {x1 - 2, y0 + 2, x1, y1 - 2}, border_color(g));
  }
}

}  // namespace

gfx::Vec2 picture_scene_size(const gfx::FrameBuilder& frame, uint32_t slot) {
  // A slot number past the end reads as an empty slot and gets the default size.
  const gfx::SlotInfo info = slot < gfx::TEXTURE_SLOT_COUNT ? frame.slots[slot] : gfx::SlotInfo{};
  if (!info.filled) return {gfx::LOGICAL_WIDTH, SCENE_HEIGHT};
  return picture_scene_size(static_cast<float>(info.width), static_cast<float>(info.height));
}

gfx::MappingOverride scaled_picture_mapping(const gfx::FrameBuilder& frame, gfx::Vec2 picture, uint8_t scale) {
  const float pw = picture.x, ph = picture.y;
  // Written as !(pw > 0) so that NaN fails as well as zero and negative sizes, which keeps the
  // divisions below valid. Scale values past SCALE_STRETCH also get the logical screen's mapping.
  if (scale == SCALE_ORIGINAL || !(pw > 0) || !(ph > 0) || scale > SCALE_STRETCH) {
    return {frame.ui_scale, frame.ui_scale, frame.ui_offset.x, frame.ui_offset.y};
  }
  const float w = frame.target_size.x, h = frame.target_size.y;
  const float rx = w / pw, ry = h / ph;
  // Stretch keeps both ratios; fit takes the smaller for both axes and fill the larger.
  float sx = rx, sy = ry;
  // fmin and fmax pass over a NaN operand.
  if (scale == SCALE_FIT) sx = sy = std::fmin(rx, ry);
  if (scale == SCALE_FILL) sx = sy = std::fmax(rx, ry);
  // The last term cancels the picture's start at logical y 64. Fitting 1024 x 640 into 1920 x 1080
  // gives scale 1.6875 and offsets 96 and -108, so the picture's top lands at 64 * 1.6875 - 108 =
  // 0.
  return {sx, sy, (w - pw * sx) / 2, (h - ph * sy) / 2 - 64 * sy};
}

void draw_picture(gfx::FrameBuilder& frame, uint32_t slot, gfx::BlendCode src, gfx::BlendCode dst,
                  const gfx::Color& color) {
  const gfx::Vec2 size = picture_scene_size(frame, slot);
  frame.push_screen_rect(slot, src, dst, color, {0, SCENE_TOP, size.x, SCENE_TOP + size.y}, {0, 0, 1, 1});
}

const Spot* spot_outline_of(uint64_t id, std::span<const Spot> spots) {
  // The pointer leads into the caller's spots and is valid only as long as they are.
  return id < spots.size() && spots[id].enabled ? &spots[id] : nullptr;
}

float hotspot_pulse(double wall_seconds) {
  if (wall_seconds < 0) return 0.75f;
  const double s = std::fmod(wall_seconds, 60.0);
  // Swings between 0.5 and 1, about once every 1.6 seconds; a clock before 1970 gets the steady
  // middle value.
  return 0.75f + 0.25f * static_cast<float>(std::sin(4.0 * s));
}

SceneAdvance draw_node_view(gfx::FrameBuilder& frame, const SceneInputs& in) {
  const Settings& s = *in.settings;
  const gfx::Mat4 matrix = camera_matrix(*in.camera, in.fov, projection_target(frame));
  const bool multiply = sky_shows(s);
  SceneAdvance out;
  // The sky goes first because the faces below are multiplied onto it. It also moves the ambience
  // blend on, which the tint needs.
  out.blend = draw_sky(frame, s, in.sky, matrix, in.frame_step, false);
  FaceEffects fx = in.fx;
  fx.tint_color = out.blend.tint_color;  // after this frame's blend step
  if (multiply) {
    // Destination times source: white parts of the faces let the sky through unchanged and black
    // parts hide it.
    draw_faces(frame, matrix, gfx::BLEND_DST, gfx::BLEND_ZERO, fx);
  } else {
    draw_faces(frame, matrix, gfx::BLEND_ONE, gfx::BLEND_ONE, fx);
  }
  if (in.show_outlines) draw_node_outlines(frame, in, matrix);
  out.fade = draw_fade(frame, in.fade, in.frame_step, s.fade_speed);
  return out;
}

SceneAdvance draw_zoom_view(gfx::FrameBuilder& frame, const SceneInputs& in) {
  const Settings& s = *in.settings;
  // Starts from the incoming values, so the blend goes back unchanged when no sky is drawn.
  SceneAdvance out{in.fade, in.sky.blend};
  // Set before the picture and kept through the outlines, so both scale together.
  frame.mapping_override = scaled_picture_mapping(frame, picture_scene_size(frame, gfx::SLOT_ZOOM), s.port.ZOOM_SCALE);
  // Night comes first and leaves out the sky, even when a mask is loaded. The second pass lays a
  // dark blue copy over the first.
  if (s.fx[FX_NIGHT]) {
    draw_picture(frame, gfx::SLOT_ZOOM, gfx::BLEND_ONE, gfx::BLEND_ONE, WHITE);
    draw_picture(frame, gfx::SLOT_ZOOM, gfx::BLEND_SRC_ALPHA, gfx::BLEND_ONE_MINUS_SRC_ALPHA, {0.1f, 0.1f, 0.5f, 0.5f});
  } else if (frame.slots[gfx::SLOT_ZOOM_MASK].filled && sky_shows(s)) {
    out.blend =
        draw_sky(frame, s, in.sky, camera_matrix(*in.camera, in.fov, projection_target(frame)), in.frame_step, true);
    draw_picture(frame, gfx::SLOT_ZOOM, gfx::BLEND_DST, gfx::BLEND_ZERO, WHITE);
  } else {
    draw_picture(frame, gfx::SLOT_ZOOM, gfx::BLEND_ONE, gfx::BLEND_ONE, WHITE);
  }
  if (in.show_outlines) draw_zoom_rects(frame, in);
  // The override lives in the frame builder, so it must be cleared before later layers are drawn.
  frame.mapping_override.reset();
  out.fade = draw_fade(frame, in.fade, in.frame_step, s.fade_speed);
  return out;
}

}  // namespace quorin::render
