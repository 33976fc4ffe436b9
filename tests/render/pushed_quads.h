// Reads a frame builder's pushed quads back as slots, blends, colours and target-pixel rectangles.
#pragma once

#include "gfx/frame_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace quorin::render::testing {

struct PushedQuad {
  uint32_t slot;
  gfx::BlendCode src, dst;
  gfx::Color color;
  std::array<float, 4> box;  // x0, y0, x1, y1 in target pixels, from the screen-space corners
  std::array<float, 4> uv;   // s0, t0 of the first corner, s1, t1 of the third
};

inline std::vector<PushedQuad> pushed_quads(const gfx::FrameBuilder& frame) {
  std::vector<PushedQuad> out;
  const float w = frame.target_size.x, h = frame.target_size.y;
  for (const gfx::DrawBatch& batch : frame.draw_batches) {
    for (uint32_t q = 0; q < batch.count / 6; ++q) {
      const uint32_t first = batch.first + 6 * q;
      std::array<float, 4> box = {1e9f, 1e9f, -1e9f, -1e9f};
      for (uint32_t v = first; v < first + 6; ++v) {
        const auto& p = frame.quad_vertices[v].pos;
        const float x = (p[0] / p[3] + 1) / 2 * w, y = (1 - p[1] / p[3]) / 2 * h;
        box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
      }
      const auto& a = frame.quad_vertices[first].uv;
      const auto& c = frame.quad_vertices[first + 2].uv;
      out.push_back(
          {batch.slot, batch.src, batch.dst, frame.quad_vertices[first].color, box, {a[0], a[1], c[0], c[1]}});
    }
  }
  return out;
}

inline void expect_box(const std::array<float, 4>& got, const std::array<float, 4>& want, const std::string& what) {
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-3f) << what << " [" << i << "]";
}

}  // namespace quorin::render::testing
