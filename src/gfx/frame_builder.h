// The CPU half of the renderer: collects a frame's quads as clip-space vertices and draw batches.
// It knows texture slots only as {filled, width, height}, so it runs (and is tested) without a GPU.
#pragma once

#include "base/uninitialised_allocator.h"
#include "gfx/quad_types.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace quorin::gfx {

inline constexpr float LOGICAL_WIDTH = 1024.0f;
inline constexpr float LOGICAL_HEIGHT = 768.0f;

struct UiMapping {
  float scale = 1;
  Vec2 offset;
};

// The centred fit of the 1024 x 768 logical screen into a target of w x h pixels.
UiMapping ui_mapping_for(float w, float h);

// Every appended vertex is written by the builder right away.
using VertexList = std::vector<QuadVertex, UninitialisedAllocator<QuadVertex>>;

struct FrameBuilder {
  std::array<SlotInfo, TEXTURE_SLOT_COUNT> slots{};
  VertexList quad_vertices;
  std::vector<DrawBatch> draw_batches;
  Vec2 target_size{1, 1};
  float ui_scale = 0.001f;
  Vec2 ui_offset{-0.012f, 0.116f};
  DisplayView view_mode = DisplayView::WIDE;
  std::optional<MappingOverride> mapping_override;
  bool fsr_enabled = false;

  // Adopts a target size (a dimension of 0 counts as 1) and recomputes the logical-screen mapping.
  void set_target_size(uint32_t width, uint32_t height);

  // Corners A, B, C, D around the quad.
  void push_quad(const Viewport& viewport, BlendCode src, BlendCode dst, uint32_t slot,
                 const std::array<QuadVertex, 4>& corners);
  // rect and uv_rect are (x0, y0, x1, y1) in logical units and texture coordinates.
  void push_screen_rect(uint32_t slot, BlendCode src, BlendCode dst, const Color& color,
                        const std::array<float, 4>& rect, const std::array<float, 4>& uv_rect);
  // `count` rectangles of one draw state, the same vertices and batches as as many push_screen_rect
  // calls; rect_at(rect, uv_rect) fills the next one, called in order. Text pushes a run per line.
  template <typename F>
  void push_screen_rects(uint32_t slot, BlendCode src, BlendCode dst, const Color& color, size_t count, F&& rect_at);
  void push_quad_points(uint32_t slot, BlendCode src, BlendCode dst, const Color& color,
                        const std::array<Vec2, 4>& pixels, const std::array<Vec2, 4>& uvs);
  void push_scene_quad(uint32_t slot, BlendCode src, BlendCode dst, const Color& color, const Mat4& view_projection,
                       const std::array<Vec3, 4>& corners, const std::array<Vec2, 4>& uvs);
  // `count` scene quads of one draw state, the same vertices and batches as as many push_scene_quad
  // calls; quad_at(i, corners, uvs) fills quad i. The dome layers push over a thousand quads a frame.
  template <typename F>
  void push_scene_quads(uint32_t slot, BlendCode src, BlendCode dst, const Color& color, const Mat4& view_projection,
                        size_t count, F&& quad_at);

  // Where the 3-D scene goes in target pixels, for the current view mode and override.
  Viewport scene_area() const;

  // Forgets the frame's quads but keeps the lists' memory.
  void clear_frame();

 private:
  struct SceneRun {
    Viewport area;
    Vec2 target;
    bool inside = true;  // else the camera's clip space is squeezed onto the area
  };
  // Claims the batch for `quads` quads and appends their vertices for the caller to fill.
  SceneRun begin_scene_run(uint32_t slot, BlendCode src, BlendCode dst, size_t quads);
  // The active logical-screen mapping: scale x, scale y, offset x, offset y.
  std::array<float, 4> screen_mapping() const;
  QuadVertex* append_quads(size_t quads);
  void claim_batch(const Viewport& viewport, BlendCode src, BlendCode dst, uint32_t slot, size_t quads);
  static std::array<float, 4> scene_corner(const SceneRun& run, const Mat4& m, const Vec3& c);
};

inline std::array<float, 4> FrameBuilder::scene_corner(const SceneRun& run, const Mat4& m, const Vec3& c) {
  std::array<float, 4> p;
  for (size_t r = 0; r < 4; ++r) p[r] = m[r] * c.x + m[4 + r] * c.y + m[8 + r] * c.z + m[12 + r];
  if (!run.inside) {
    const Viewport& a = run.area;
    const float wp = p[3];
    p[0] = p[0] * (a.w / run.target.x) + wp * ((2.0f * a.x + a.w) / run.target.x - 1.0f);
    p[1] = p[1] * (a.h / run.target.y) + wp * (1.0f - (2.0f * a.y + a.h) / run.target.y);
  }
  return p;
}

template <typename F>
void FrameBuilder::push_screen_rects(uint32_t slot, BlendCode src, BlendCode dst, const Color& color, size_t count,
                                     F&& rect_at) {
  if (count == 0) return;
  const auto [sx, sy, ox, oy] = screen_mapping();
  const Vec2 t = target_size;
  claim_batch({0, 0, t.x, t.y}, src, dst, slot, count);
  QuadVertex* out = append_quads(count);
  std::array<float, 4> rect, uv;
  for (size_t i = 0; i < count; ++i, out += 6) {
    rect_at(rect, uv);
    const float px0 = ox + rect[0] * sx, py0 = oy + rect[1] * sy;
    const float px1 = ox + rect[2] * sx, py1 = oy + rect[3] * sy;
    const float x0 = 2.0f * px0 / t.x - 1.0f, y0 = 1.0f - 2.0f * py0 / t.y;
    const float x1 = 2.0f * px1 / t.x - 1.0f, y1 = 1.0f - 2.0f * py1 / t.y;
    out[0] = {{x0, y0, 0, 1}, {uv[0], uv[1]}, color};
    out[1] = {{x1, y0, 0, 1}, {uv[2], uv[1]}, color};
    out[2] = {{x1, y1, 0, 1}, {uv[2], uv[3]}, color};
    out[3] = out[0];
    out[4] = out[2];
    out[5] = {{x0, y1, 0, 1}, {uv[0], uv[3]}, color};
  }
}

template <typename F>
void FrameBuilder::push_scene_quads(uint32_t slot, BlendCode src, BlendCode dst, const Color& color, const Mat4& m,
                                    size_t count, F&& quad_at) {
  if (count == 0) return;
  const SceneRun run = begin_scene_run(slot, src, dst, count);
  QuadVertex* out = quad_vertices.data() + quad_vertices.size() - 6 * count;
  std::array<Vec3, 4> corners;
  std::array<Vec2, 4> uvs;
  for (size_t i = 0; i < count; ++i, out += 6) {
    quad_at(i, corners, uvs);
    for (size_t k = 0; k < 4; ++k) out[k] = {scene_corner(run, m, corners[k]), {uvs[k].x, uvs[k].y}, color};
    out[5] = out[3];
    out[3] = out[0];
    out[4] = out[2];
  }
}

}  // namespace quorin::gfx
