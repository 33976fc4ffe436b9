// The dome mesh that carries the cloud and rain layers, and the drawing of one layer on it.
#pragma once

#include "gfx/frame_builder.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quorin::render {

inline constexpr float SKY_DOME_RADIUS = 150.0f;
inline constexpr size_t SKY_DOME_ROWS = 18;     // 5-degree steps from the zenith to 90 degrees
inline constexpr size_t SKY_DOME_COLUMNS = 72;  // 5-degree steps around
inline constexpr size_t SKY_DOME_CELLS = SKY_DOME_ROWS * SKY_DOME_COLUMNS;
inline constexpr size_t SKY_DOME_VERTICES = SKY_DOME_CELLS * 6;

// z is the dome's height axis; placements turn it into the world.
struct SkyVertex {
  float x = 0, y = 0, z = 0, u = 0, v = 0;
};

// Six vertices per cell, corners c0, c2, c1, c1, c2, c3: c0 = (phi, theta), c1 = (phi, theta + 5),
// c2 = (phi + 5, theta), c3 = (phi + 5, theta + 5). Built once; layers only read it.
std::vector<SkyVertex> build_sky_dome();

// Where the layers lie: the cloud dome over the camera, and the two rain half-spheres on their sides.
inline constexpr gfx::Mat4 CLOUD_DOME_MODEL = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, -100, 0, 1};
inline constexpr gfx::Mat4 RAIN_DOME_A_MODEL = {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1};
inline constexpr gfx::Mat4 RAIN_DOME_B_MODEL = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};

struct DomeLayer {
  uint32_t slot = gfx::SLOT_WHITE;
  gfx::BlendCode src = gfx::BLEND_SRC_ALPHA;
  gfx::Color color{1, 1, 1, 1};
  gfx::Mat4 model{};
  float uv_scale = 1;
  float v_offset = 0;
};

// One quad per cell (c0, c2, c3, c1) through camera x model, blended over what lies beneath.
void draw_dome_layer(gfx::FrameBuilder& frame, std::span<const SkyVertex> dome, const gfx::Mat4& camera,
                     const DomeLayer& layer);

}  // namespace quorin::render
