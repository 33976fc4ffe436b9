// The CPU half of the renderer: collects a frame's quads as clip-space vertices and draw batches.
// It knows texture slots only as {filled, width, height}, so it runs (and is tested) without a GPU.
#pragma once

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

struct FrameBuilder {
  std::array<SlotInfo, TEXTURE_SLOT_COUNT> slots{};
  std::vector<QuadVertex> quad_vertices;
  std::vector<DrawBatch> draw_batches;
  Vec2 target_size{1, 1};
  float ui_scale = 0.001f;
  Vec2 ui_offset{-0.012f, 0.116f};
  DisplayView view_mode = VIEW_WIDE;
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
  void push_quad_points(uint32_t slot, BlendCode src, BlendCode dst, const Color& color,
                        const std::array<Vec2, 4>& pixels, const std::array<Vec2, 4>& uvs);
  void push_scene_quad(uint32_t slot, BlendCode src, BlendCode dst, const Color& color, const Mat4& view_projection,
                       const std::array<Vec3, 4>& corners, const std::array<Vec2, 4>& uvs);

  // Where the 3-D scene goes in target pixels, for the current view mode and override.
  Viewport scene_area() const;

  // Forgets the frame's quads but keeps the lists' memory.
  void clear_frame();
};

}  // namespace quorin::gfx
