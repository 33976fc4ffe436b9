// The node cube: six faces at +-1 around the camera, and face-pixel rectangles placed on them.
#pragma once

#include "gfx/frame_builder.h"

#include <array>
#include <cstdint>

namespace quorin::render {

inline constexpr uint32_t CUBE_FACE_COUNT = 6;
inline constexpr float FACE_PIXELS = 1024.0f;

// Corners of face k (+z, -z, +x, -x, +y, -y), the first being the picture's top-left seen from inside.
const std::array<gfx::Vec3, 4>& cube_face(uint32_t k);

// Half a texel of the slot's picture, so that edges sample inside it; 0.25 for an empty slot.
gfx::Vec2 half_texel(const gfx::FrameBuilder& frame, uint32_t slot);

// Face k from slot first_slot + k when textured, else plain white, through the camera matrix.
void draw_cube_faces(gfx::FrameBuilder& frame, const gfx::Mat4& matrix, bool textured, uint32_t first_slot,
                     gfx::BlendCode src, gfx::BlendCode dst, const gfx::Color& color);

// Points in a face's picture pixels (0..1024, y down) on spot face 1..6; other faces count as 6.
std::array<gfx::Vec3, 4> cube_face_corners(int32_t face, const std::array<gfx::Vec2, 4>& points);

}  // namespace quorin::render
