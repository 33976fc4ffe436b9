#include "render/sky_dome.h"

#include "render/camera_state.h"
#include "render/matrix4.h"

#include <array>
#include <cmath>

namespace quorin::render {

namespace {

constexpr float PI = 3.1415927f;
constexpr float DEGREE = 0.017453292f;

SkyVertex dome_corner(int phi_degrees, int theta_degrees) {
  const float phi = static_cast<float>(phi_degrees) * DEGREE, theta = static_cast<float>(theta_degrees) * DEGREE;
  SkyVertex c;
  c.x = SKY_DOME_RADIUS * std::sin(phi) * std::cos(theta);
  c.y = SKY_DOME_RADIUS * std::sin(phi) * std::sin(theta);
  c.z = SKY_DOME_RADIUS * std::cos(phi);
  c.u = std::atan2(c.x / SKY_DOME_RADIUS, c.z / SKY_DOME_RADIUS) / FULL_TURN * 12.0f + 0.5f;
  c.v = std::asin(c.y / SKY_DOME_RADIUS) / PI * 4.0f + 0.5f;
  return c;
}

// A cell that straddles a jump of the texture coordinates would smear the whole picture across it;
// lifting the low corners by one keeps the cell on one copy of the repeating picture.
void repair_seam(std::array<SkyVertex, 4>& corners) {
  for (SkyVertex& self : corners) {
    for (const SkyVertex& other : corners) {
      if (other.u - self.u > 0.9f) self.u += 1.0f;
      if (other.v - self.v > 0.8f) self.v += 1.0f;
    }
  }
}

}  // namespace

std::vector<SkyVertex> build_sky_dome() {
  std::vector<SkyVertex> out;
  out.reserve(SKY_DOME_VERTICES);
  for (int phi = 0; phi < 90; phi += 5) {
    for (int theta = 0; theta < 360; theta += 5) {
      std::array<SkyVertex, 4> c = {dome_corner(phi, theta), dome_corner(phi + 5, theta), dome_corner(phi, theta + 5),
                                    dome_corner(phi + 5, theta + 5)};
      repair_seam(c);  // in the order c0, c2, c1, c3
      out.insert(out.end(), {c[0], c[1], c[2], c[2], c[1], c[3]});
    }
  }
  return out;
}

void draw_dome_layer(gfx::FrameBuilder& frame, std::span<const SkyVertex> dome, const gfx::Mat4& camera,
                     const DomeLayer& layer) {
  const gfx::Mat4 m = multiply(camera, layer.model);
  const float s = layer.uv_scale, dv = layer.v_offset;
  frame.push_scene_quads(layer.slot, layer.src, gfx::BLEND_ONE_MINUS_SRC_ALPHA, layer.color, m, dome.size() / 6,
                         [&](size_t q, std::array<gfx::Vec3, 4>& corners, std::array<gfx::Vec2, 4>& uvs) {
                           const SkyVertex* v = &dome[6 * q];
                           // The dome's two triangles share corners 0 and 1; 5 closes the quad.
                           const SkyVertex* order[4] = {&v[0], &v[1], &v[5], &v[2]};
                           for (size_t k = 0; k < 4; ++k) {
                             const SkyVertex& c = *order[k];
                             corners[k] = {c.x, c.y, c.z};
                             uvs[k] = {c.u * s, c.v * s + dv};
                           }
                         });
}

}  // namespace quorin::render
