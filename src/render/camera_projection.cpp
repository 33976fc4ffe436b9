/*
 * Builds the camera's view-projection matrix and inverts it to turn a window pixel into a picking
 * ray. The view only rotates, with the eye at the origin, so an unprojected point is already a
 * direction from the eye. camera_lens and pick_viewport switch on the same view modes and must
 * change together, or rays would no longer match the picked area.
 */
#include "render/camera_projection.h"

#include <cmath>

namespace quorin::render {

namespace {

gfx::Vec3 cross(gfx::Vec3 a, gfx::Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Needs a non-zero vector, as the length is divided by unchecked.
gfx::Vec3 normalize(gfx::Vec3 v) {
  const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return {v.x / len, v.y / len, v.z / len};
}

// fmax, not std::max: a NaN size must not poison the guard.
float at_least_one(float v) { return std::fmax(v, 1.0f); }

}  // namespace

ProjectionTarget projection_target(const gfx::FrameBuilder& frame) {
  return {frame.target_size, frame.ui_scale, frame.ui_offset, frame.view_mode, frame.mapping_override.has_value()};
}

Lens camera_lens(float fov, const ProjectionTarget& target) {
  if (target.mapping_override) return {fov, OVERRIDE_ASPECT};
  const float scene_px = SCENE_HEIGHT * target.ui_scale;
  switch (target.view_mode) {
    case DisplayView::WIDE:
      return {fov, target.size.x / at_least_one(scene_px)};
    case DisplayView::CLASSIC:
      return {fov, gfx::LOGICAL_WIDTH * target.ui_scale / at_least_one(scene_px)};
    default: {
      // Scaling the half-angle's tangent, not the angle, keeps the scene's magnification. A 45
      // degree lens in a window 1.25 times the scene's height widens to about 55 degrees.
      const float widened =
          2.0f * std::atan(std::tan(fov * DEG_TO_RAD * 0.5f) * target.size.y / at_least_one(scene_px)) * RAD_TO_DEG;
      return {widened, target.size.x / at_least_one(target.size.y)};
    }
  }
}

// Yaw 0 looks along -z, and pitch 1 looks up 45 degrees. The horizontal part has length 1 before
// normalising, so a finite pitch never gives the vertical direction for which look_along's cross
// product with +y would vanish.
gfx::Vec3 look_direction(const CameraState& camera) {
  return normalize({std::sin(camera.yaw), camera.pitch, -std::cos(camera.yaw)});
}

Mat4 look_along(gfx::Vec3 direction) {
  const gfx::Vec3 f = direction;
  const gfx::Vec3 s = normalize(cross(f, {0, 1, 0}));
  const gfx::Vec3 u = cross(s, f);
  // Stored column by column: s, u and -f form the rows, so the look direction lands on -z.
  return {s.x, u.x, -f.x, 0, s.y, u.y, -f.y, 0, s.z, u.z, -f.z, 0, 0, 0, 0, 1};
}

Mat4 perspective(const Lens& lens) {
  const float h = lens.fov * DEG_TO_RAD * 0.5f;
  const float c = std::cos(h) / std::sin(h);
  Mat4 m{};
  m[0] = c / lens.aspect;
  m[5] = c;
  // With w equal to -z from m[11], a point at z = -0.1 gets depth 0 and one at z = -1000 gets
  // depth 1.
  m[10] = FAR_PLANE / (NEAR_PLANE - FAR_PLANE);
  m[11] = -1.0f;
  m[14] = NEAR_PLANE * FAR_PLANE / (NEAR_PLANE - FAR_PLANE);
  return m;
}

Mat4 camera_matrix(const CameraState& camera, float fov, const ProjectionTarget& target) {
  return multiply(perspective(camera_lens(fov, target)), look_along(look_direction(camera)));
}

gfx::Viewport pick_viewport(const ProjectionTarget& target) {
  const float s = target.ui_scale;
  const float top = SCENE_TOP * s + target.ui_offset.y;
  switch (target.view_mode) {
    case DisplayView::WIDE:
      return {0, top, target.size.x, SCENE_HEIGHT * s};
    case DisplayView::CLASSIC:
      return {target.ui_offset.x, top, gfx::LOGICAL_WIDTH * s, SCENE_HEIGHT * s};
    default:
      return {0, 0, target.size.x, target.size.y};
  }
}

std::optional<gfx::Vec3> pointer_ray(const CameraState& camera, float fov, const ProjectionTarget& target, float x,
                                     float y) {
  const gfx::Viewport area = pick_viewport(target);
  if (x < area.x || x > area.x + area.w || y < area.y || y > area.y + area.h) return std::nullopt;

  // The override would force the fixed 1.6 aspect, while the pick area follows the view mode.
  ProjectionTarget plain = target;
  plain.mapping_override = false;
  const Mat4 inverse = invert_matrix4(camera_matrix(camera, fov, plain));
  const float nx = 2.0f * (x - area.x) / area.w - 1.0f;
  // Window y grows downward but clip y grows upward, hence the flip: the area's top edge gives 1
  // and its bottom edge -1.
  const float ny = 1.0f - 2.0f * (y - area.y) / area.h;
  // Unprojects a point on the far plane; dividing by w undoes the perspective before normalising.
  const Vec4 q = transform(inverse, {nx, ny, 1.0f, 1.0f});
  return normalize({q[0] / q[3], q[1] / q[3], q[2] / q[3]});
}

}  // namespace quorin::render
