// The node camera's view-projection matrix, and the ray through a window pixel that picking casts.
#pragma once

#include "gfx/frame_builder.h"
#include "render/camera_state.h"
#include "render/logical_screen.h"
#include "render/matrix4.h"

#include <cstdint>
#include <optional>

namespace quorin::render {

inline constexpr float DEG_TO_RAD = 0.017453292f;
inline constexpr float RAD_TO_DEG = 57.29578f;
inline constexpr float NEAR_PLANE = 0.1f;
inline constexpr float FAR_PLANE = 1000.0f;
inline constexpr float OVERRIDE_ASPECT = 1.6f;

// What the projection reads of the renderer.
struct ProjectionTarget {
  gfx::Vec2 size{1, 1};  // render target, pixels
  float ui_scale = 1;
  gfx::Vec2 ui_offset;
  DisplayView view_mode = DisplayView::WIDE;
  bool mapping_override = false;
};

ProjectionTarget projection_target(const gfx::FrameBuilder& frame);

struct Lens {
  float fov = 45;  // vertical, degrees
  float aspect = 1;
};

// DisplayView::FULL widens the field of view so that the scene's vertical angle spans the whole window.
Lens camera_lens(float fov, const ProjectionTarget& target);

gfx::Vec3 look_direction(const CameraState& camera);
// Right-handed, from the origin along `direction`, +y up.
Mat4 look_along(gfx::Vec3 direction);
// Right-handed, depth 0..1 between NEAR_PLANE and FAR_PLANE.
Mat4 perspective(const Lens& lens);

// Projection times view for the camera and the engine's field of view.
Mat4 camera_matrix(const CameraState& camera, float fov, const ProjectionTarget& target);

// Where the node view's scene lies in window pixels for picking; the mapping override plays no part.
gfx::Viewport pick_viewport(const ProjectionTarget& target);

// The unit direction from the eye through the window pixel (x, y); none outside the scene area.
std::optional<gfx::Vec3> pointer_ray(const CameraState& camera, float fov, const ProjectionTarget& target, float x,
                                     float y);

}  // namespace quorin::render
