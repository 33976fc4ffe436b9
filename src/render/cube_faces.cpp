/*
 * Draws a cube reaching from -1 to 1 on each axis as six quads, and places flat face points on
 * that same cube. FACES counts faces from 0 while on_face counts from 1, but both start at the
 * image's top-left corner and go the same way round, so a change to one table must be matched in
 * the other.
 */
#include "render/cube_faces.h"

namespace quorin::render {

namespace {

constexpr std::array<std::array<gfx::Vec3, 4>, CUBE_FACE_COUNT> FACES = {{
    {{{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}}},
    {{{-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}}},
    {{{1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}}},
    {{{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}}},
    {{{1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}}},
    {{{1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}}},
}};

gfx::Vec3 on_face(int32_t face, gfx::Vec2 p) {
  // Face points span 0 to 1024 with 512 at the centre: on face 1, (0, 0) gives (1, 1, 1) and
  // (1024, 1024) gives (-1, -1, 1).
  const float u = p.x / 512.0f, v = p.y / 512.0f;
  switch (face) {
    case 1:
      return {1 - u, 1 - v, 1};
    case 2:
      return {u - 1, 1 - v, -1};
    case 3:
      return {1, 1 - v, u - 1};
    case 4:
      return {-1, 1 - v, 1 - u};
    case 5:
      return {1 - u, 1, v - 1};
    default:
      return {1 - u, -1, 1 - v};
  }
}

}  // namespace

const std::array<gfx::Vec3, 4>& cube_face(uint32_t k) { return FACES[k % CUBE_FACE_COUNT]; }

gfx::Vec2 half_texel(const gfx::FrameBuilder& frame, uint32_t slot) {
  if (slot >= gfx::TEXTURE_SLOT_COUNT) return {0.25f, 0.25f};
  const gfx::SlotInfo& info = frame.slots[slot];
  // The size check also keeps the divisions below from dividing by zero.
  if (!info.filled || info.width == 0 || info.height == 0) return {0.25f, 0.25f};
  return {0.5f / static_cast<float>(info.width), 0.5f / static_cast<float>(info.height)};
}

void draw_cube_faces(gfx::FrameBuilder& frame, const gfx::Mat4& matrix, bool textured, uint32_t first_slot,
                     gfx::BlendCode src, gfx::BlendCode dst, const gfx::Color& color) {
  for (uint32_t k = 0; k < CUBE_FACE_COUNT; ++k) {
    // A textured cube reads six consecutive slots from first_slot, in FACES order.
    const uint32_t slot = textured ? first_slot + k : gfx::SLOT_WHITE;
    const gfx::Vec2 e = half_texel(frame, slot);
    // The half-texel inset puts the corners on texel centres, so linear filtering does not reach
    // past the image edge and show seams. A 256-texel side runs from 0.5/256 to 255.5/256.
    frame.push_scene_quad(slot, src, dst, color, matrix, FACES[k],
                          {gfx::Vec2{e.x, e.y}, {1 - e.x, e.y}, {1 - e.x, 1 - e.y}, {e.x, 1 - e.y}});
  }
}

std::array<gfx::Vec3, 4> cube_face_corners(int32_t face, const std::array<gfx::Vec2, 4>& points) {
  return {on_face(face, points[0]), on_face(face, points[1]), on_face(face, points[2]), on_face(face, points[3])};
}

}  // namespace quorin::render
