/*
 * Builds a frame's geometry on the CPU as a flat list of clip-space vertices, six per quad, and a
 * list of batches that name ranges of it. Each push first claims a batch, which either extends the
 * last one or opens a new one, and then appends its vertices. Quads are never reordered, so they
 * are drawn in the order they were pushed. The target size, logical-screen mapping, view mode and
 * override are shared state read at push time, so they must be set before the quads that depend on
 * them.
 */
#include "gfx/frame_builder.h"

#include <algorithm>

namespace quorin::gfx {

UiMapping ui_mapping_for(float w, float h) {
  // The tighter axis decides the scale and the other gets equal margins. For 1920 x 1080 the
  // ratios are 1.875 and 1.40625, so the scale is 1.40625 and the offset (240, 0). The floor of
  // 0.001 keeps the scale above zero for tiny targets: 1 x 1 gives the offset (-0.012, 0.116) that
  // the struct starts with.
  const float scale = std::max(std::min(w / LOGICAL_WIDTH, h / LOGICAL_HEIGHT), 0.001f);
  return {scale, {(w - LOGICAL_WIDTH * scale) / 2.0f, (h - LOGICAL_HEIGHT * scale) / 2.0f}};
}

void FrameBuilder::set_target_size(uint32_t width, uint32_t height) {
  target_size = {static_cast<float>(std::max(width, 1u)), static_cast<float>(std::max(height, 1u))};
  const UiMapping mapping = ui_mapping_for(target_size.x, target_size.y);
  ui_scale = mapping.scale;
  ui_offset = mapping.offset;
}

namespace {

// Plain == so that a NaN viewport never merges.
bool same_viewport(const Viewport& a, const Viewport& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Pixel y runs downwards and clip y upwards: (0, 0) maps to (-1, 1) and the far corner to (1, -1).
// With w at 1 the perspective divide changes nothing.
std::array<float, 4> pixel_to_clip(Vec2 target, float px, float py) {
  return {2.0f * px / target.x - 1.0f, 1.0f - 2.0f * py / target.y, 0.0f, 1.0f};
}

}  // namespace

// Must run before the quads' vertices are appended, because the current vertex count becomes the
// new batch's first vertex. The caller must then append exactly 6 * quads vertices, or the batch
// ranges no longer match the list.
void FrameBuilder::claim_batch(const Viewport& viewport, BlendCode src, BlendCode dst, uint32_t slot, size_t quads) {
  bool easu = false;
  if (slot >= slots.size() || !slots[slot].filled) {
    // Empty and out-of-range slots become the white slot here, so neighbouring quads with
    // different empty slots can still share a batch.
    slot = SLOT_WHITE;
  } else {
    easu = fsr_enabled && slot_takes_easu(slot);
  }
  const auto n = static_cast<uint32_t>(quad_vertices.size());
  const auto count = static_cast<uint32_t>(6 * quads);
  if (!draw_batches.empty()) {
    DrawBatch& last = draw_batches.back();
    // Only the last batch may grow: joining an earlier one would change the drawing order, which
    // matters for blending. The range must also end exactly where the new vertices begin.
    if (same_viewport(last.viewport, viewport) && last.src == src && last.dst == dst && last.slot == slot &&
        last.easu == easu && last.first + last.count == n) {
      last.count += count;
      return;
    }
  }
  draw_batches.push_back({viewport, slot, n, count, src, dst, easu});
}

void FrameBuilder::push_quad(const Viewport& viewport, BlendCode src, BlendCode dst, uint32_t slot,
                             const std::array<QuadVertex, 4>& corners) {
  claim_batch(viewport, src, dst, slot, 1);
  QuadVertex* out = append_quads(1);
  // Corners A, B, C, D become the triangles A B C and A C D, which share the diagonal A C.
  out[0] = corners[0];
  out[1] = corners[1];
  out[2] = corners[2];
  out[3] = corners[0];
  out[4] = corners[2];
  out[5] = corners[3];
}

std::array<float, 4> FrameBuilder::screen_mapping() const {
  if (mapping_override) {
    const MappingOverride& m = *mapping_override;
    return {m.scale_x, m.scale_y, m.offset_x, m.offset_y};
  }
  return {ui_scale, ui_scale, ui_offset.x, ui_offset.y};
}

// The returned pointer addresses the first new vertex and holds only until the next append, which
// may move the storage.
QuadVertex* FrameBuilder::append_quads(size_t quads) {
  const size_t n = quad_vertices.size();
  const size_t needed = n + 6 * quads;
  // Doubling keeps runs of a few quads amortised.
  if (needed > quad_vertices.capacity()) quad_vertices.reserve(std::max(needed, 2 * quad_vertices.capacity()));
  quad_vertices.resize(needed);
  return quad_vertices.data() + n;
}

void FrameBuilder::push_screen_rect(uint32_t slot, BlendCode src, BlendCode dst, const Color& color,
                                    const std::array<float, 4>& rect, const std::array<float, 4>& uv_rect) {
  push_screen_rects(slot, src, dst, color, 1, [&](std::array<float, 4>& r, std::array<float, 4>& uv) {
    r = rect;
    uv = uv_rect;
  });
}

void FrameBuilder::push_quad_points(uint32_t slot, BlendCode src, BlendCode dst, const Color& color,
                                    const std::array<Vec2, 4>& pixels, const std::array<Vec2, 4>& uvs) {
  std::array<QuadVertex, 4> corners;
  for (size_t i = 0; i < 4; ++i) {
    // These points are target pixels already, so neither the logical-screen mapping nor its
    // override is applied.
    corners[i] = {pixel_to_clip(target_size, pixels[i].x, pixels[i].y), {uvs[i].x, uvs[i].y}, color};
  }
  push_quad({0, 0, target_size.x, target_size.y}, src, dst, slot, corners);
}

// The scene fills the logical rows 64 to 704 except in the default case, which takes the whole
// target. At 1920 x 1080 the scale 1.40625 puts that band at y = 90 with height 900; WIDE spans
// all 1920 pixels, CLASSIC 1440 from x = 240. An override wins over the view mode.
Viewport FrameBuilder::scene_area() const {
  if (mapping_override) {
    const MappingOverride& m = *mapping_override;
    return {m.offset_x, m.offset_y + 64.0f * m.scale_y, 1024.0f * m.scale_x, 640.0f * m.scale_y};
  }
  const float s = ui_scale;
  switch (view_mode) {
    case DisplayView::WIDE:
      return {0, ui_offset.y + 64.0f * s, target_size.x, 640.0f * s};
    case DisplayView::CLASSIC:
      return {ui_offset.x, ui_offset.y + 64.0f * s, 1024.0f * s, 640.0f * s};
    default:
      return {0, 0, target_size.x, target_size.y};
  }
}

FrameBuilder::SceneRun FrameBuilder::begin_scene_run(uint32_t slot, BlendCode src, BlendCode dst, size_t quads) {
  SceneRun run{scene_area(), target_size};
  const Viewport& a = run.area;
  const float W = target_size.x, H = target_size.y;
  // Half a pixel of slack absorbs rounding in the mapping. An area reaching further out cannot be
  // used as a viewport, since submission would clamp it and distort the picture; the whole target
  // is used instead and scene_corner moves the vertices onto the area.
  run.inside = a.x >= -0.5f && a.y >= -0.5f && a.x + a.w <= W + 0.5f && a.y + a.h <= H + 0.5f;
  claim_batch(run.inside ? a : Viewport{0, 0, W, H}, src, dst, slot, quads);
  // The pointer is dropped on purpose: push_scene_quads finds the start again by counting back 6 *
  // count vertices from the end.
  append_quads(quads);
  return run;
}

void FrameBuilder::push_scene_quad(uint32_t slot, BlendCode src, BlendCode dst, const Color& color, const Mat4& m,
                                   const std::array<Vec3, 4>& corners, const std::array<Vec2, 4>& uvs) {
  push_scene_quads(slot, src, dst, color, m, 1, [&](size_t, std::array<Vec3, 4>& c, std::array<Vec2, 4>& t) {
    c = corners;
    t = uvs;
  });
}

void FrameBuilder::clear_frame() {
  quad_vertices.clear();
  draw_batches.clear();
}

}  // namespace quorin::gfx
