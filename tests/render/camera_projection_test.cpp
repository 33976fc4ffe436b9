/*
 * Checks the path from camera angles to the screen and back. A frame's size and view mode give a
 * projection target, the target gives a lens, and lens and look direction give the camera matrix.
 * The pointer ray runs the other way, from a pixel to a direction in the world. The last test
 * joins both directions by drawing a point and picking it again.
 */
#include "render/camera_projection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorin::render {
namespace {

constexpr float PI = 3.14159265f;

// The target is taken from a real FrameBuilder, so the tests use the same scale and scene area as
// drawing does.
ProjectionTarget target_for(uint32_t w, uint32_t h, DisplayView view_mode) {
  gfx::FrameBuilder frame;
  frame.set_target_size(w, h);
  frame.view_mode = view_mode;
  return projection_target(frame);
}

TEST(CameraLens, AspectAndFieldOfViewByViewMode) {
  struct Case {
    uint32_t w, h;
    DisplayView mode;
    bool override_on;
    float fov, aspect;
  };
  const Case cases[] = {
      {1920, 1080, DisplayView::WIDE, false, 45.0f, 1920.0f / 900.0f},
      {1920, 1080, DisplayView::CLASSIC, false, 45.0f, 1.6f},
      {800, 1200, DisplayView::CLASSIC, false, 45.0f, 1.6f},
      {1920, 1080, DisplayView::FULL, false, 52.86f, 1920.0f / 1080.0f},
      {1024, 768, DisplayView::FULL, false, 2.0f * std::atan(std::tan(22.5f * PI / 180) * 1.2f) * 180 / PI,
       4.0f / 3.0f},
      {1920, 1080, DisplayView::FULL, true, 45.0f, 1.6f},
      {300, 2000, DisplayView::WIDE, true, 45.0f, 1.6f},
  };
  // At 1080 pixels high the scale is 1080 / 768, which makes the 640-unit scene 900 pixels high
  // and the wide aspect 1920 / 900. The full view covers 768 units instead of 640, so the tangent
  // of the half angle grows by 1.2 and 45 degrees become 52.86. The override gives 45 and 1.6
  // whatever the mode and size.
  for (const Case& c : cases) {
    ProjectionTarget target = target_for(c.w, c.h, c.mode);
    target.mapping_override = c.override_on;
    const Lens lens = camera_lens(45.0f, target);
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " mode " << int(c.mode) << " override " << c.override_on);
    EXPECT_NEAR(lens.fov, c.fov, 0.01f);
    EXPECT_NEAR(lens.aspect, c.aspect, 1e-4f);
  }
}

TEST(CameraLens, DegenerateSizesStayFinite) {
  ProjectionTarget tiny;  // scene height far below one pixel
  tiny.ui_scale = 0.001f;
  tiny.size = {1, 1};
  ProjectionTarget nan_scale = tiny;
  nan_scale.ui_scale = NAN;
  for (DisplayView mode : {DisplayView::WIDE, DisplayView::CLASSIC, DisplayView::FULL}) {
    // Every view mode is tried, since each derives its aspect and field of view differently.
    tiny.view_mode = nan_scale.view_mode = mode;
    const Lens a = camera_lens(45.0f, tiny);
    EXPECT_TRUE(std::isfinite(a.fov) && std::isfinite(a.aspect)) << int(mode);
    EXPECT_GT(a.aspect, 0.0f);
    const Lens b = camera_lens(45.0f, nan_scale);
    EXPECT_TRUE(std::isfinite(b.fov)) << int(mode);
  }
}

TEST(CameraMatrix, StartingCameraLooksAlongPlusZWithRightAlongMinusX) {
  const CameraState camera;  // yaw pi, pitch 0
  const gfx::Vec3 d = look_direction(camera);
  EXPECT_NEAR(d.x, 0.0f, 1e-6f);
  EXPECT_NEAR(d.y, 0.0f, 1e-6f);
  EXPECT_NEAR(d.z, 1.0f, 1e-6f);

  const Mat4 view = look_along(d);
  // Rows s, u, -f: the right vector is the first row.
  EXPECT_NEAR(view[0], -1.0f, 1e-6f);
  // Matrices are stored by column, so the first row is found at entries 0, 4 and 8.
  EXPECT_NEAR(view[4], 0.0f, 1e-6f);
  EXPECT_NEAR(view[8], 0.0f, 1e-6f);

  // A point ahead lands in the centre; one to the right (-x) lands right of centre.
  const Mat4 m = camera_matrix(camera, 45.0f, target_for(1024, 768, DisplayView::CLASSIC));
  // Clip coordinates are divided by the fourth component before they are compared with the centre
  // of the screen.
  const Vec4 ahead = transform(m, {0, 0, 10, 1});
  EXPECT_NEAR(ahead[0] / ahead[3], 0.0f, 1e-5f);
  EXPECT_NEAR(ahead[1] / ahead[3], 0.0f, 1e-5f);
  const Vec4 right = transform(m, {-1, 0, 10, 1});
  EXPECT_GT(right[0] / right[3], 0.0f);
  const Vec4 up = transform(m, {0, 1, 10, 1});
  EXPECT_GT(up[1] / up[3], 0.0f);
}

TEST(CameraMatrix, GrowingYawTurnsRight) {
  CameraState a, b;
  b.yaw = a.yaw + 0.1f;
  const gfx::Vec3 da = look_direction(a), db = look_direction(b);
  const gfx::Vec3 right_of_a{-1, 0, 0};
  // Compares how far each direction leans to the right. The starting camera scores about 0; after
  // a turn of 0.1 the score is about sin(0.1), or 0.1.
  EXPECT_GT(db.x * right_of_a.x + db.z * right_of_a.z, da.x * right_of_a.x + da.z * right_of_a.z);
}

TEST(CameraMatrix, DepthRunsFromZeroAtNearToOneAtFar) {
  const Mat4 p = perspective({45.0f, 1.6f});
  // These two entries fix the depth range: with near 0.1 and far 1000 they are 1000 / (0.1 - 1000)
  // and 100 / (0.1 - 1000).
  EXPECT_FLOAT_EQ(p[10], -1.0001f);
  EXPECT_FLOAT_EQ(p[14], -0.10001f);
  // This entry copies -z into the fourth component, so points in front of the camera, at negative
  // z, get a positive divisor.
  EXPECT_FLOAT_EQ(p[11], -1.0f);
  EXPECT_FLOAT_EQ(p[15], 0.0f);
  const Vec4 near_point = transform(p, {0, 0, -NEAR_PLANE, 1});
  const Vec4 far_point = transform(p, {0, 0, -FAR_PLANE, 1});
  EXPECT_NEAR(near_point[2] / near_point[3], 0.0f, 1e-5f);
  EXPECT_NEAR(far_point[2] / far_point[3], 1.0f, 1e-5f);
}

TEST(InvertMatrix4, UndoesCameraMatrices) {
  const float yaws[] = {0.0f, 1.0f, PI, 5.5f};
  const float pitches[] = {-2.0f, 0.0f, 1.75f};
  for (DisplayView mode : {DisplayView::WIDE, DisplayView::CLASSIC, DisplayView::FULL}) {
    for (float yaw : yaws) {
      for (float pitch : pitches) {
        CameraState camera;
        camera.yaw = yaw;
        camera.pitch = pitch;
        const Mat4 m = camera_matrix(camera, 45.0f, target_for(1280, 720, mode));
        // The inverse is tested through its product with the matrix, which must be the identity
        // within float error.
        const Mat4 product = multiply(invert_matrix4(m), m);
        for (int i = 0; i < 16; ++i) {
          EXPECT_NEAR(product[i], IDENTITY[i], 1e-4f) << "entry " << i << " yaw " << yaw << " pitch " << pitch;
        }
      }
    }
  }
}

TEST(PointerRay, CentreOfTheSceneLooksStraightAhead) {
  const CameraState camera;
  const ProjectionTarget target = target_for(1024, 768, DisplayView::WIDE);
  // The scene starts 64 pixels down and is 640 high, so its middle row is 64 + 320 = 384.
  const auto ray = pointer_ray(camera, 45.0f, target, 512.0f, 64.0f + 320.0f);
  ASSERT_TRUE(ray);
  EXPECT_NEAR(ray->x, 0.0f, 1e-5f);
  EXPECT_NEAR(ray->y, 0.0f, 1e-5f);
  EXPECT_NEAR(ray->z, 1.0f, 1e-5f);
}

TEST(PointerRay, OutsideTheSceneAreaPicksNothing) {
  const ProjectionTarget wide = target_for(1024, 768, DisplayView::WIDE);
  EXPECT_FALSE(pointer_ray({}, 45.0f, wide, 512.0f, 63.0f));   // menu bar above the scene
  EXPECT_FALSE(pointer_ray({}, 45.0f, wide, 512.0f, 705.0f));  // below it
  // At this size the scene spans rows 64 to 704, so its two opposite corners must still give a
  // ray.
  EXPECT_TRUE(pointer_ray({}, 45.0f, wide, 0.0f, 64.0f));      // edges are inclusive
  EXPECT_TRUE(pointer_ray({}, 45.0f, wide, 1024.0f, 704.0f));

  const ProjectionTarget classic = target_for(1920, 1080, DisplayView::CLASSIC);  // pillarboxed
  // The scene is 900 high and 900 * 1.6 = 1440 wide, which leaves a bar of 240 pixels on each
  // side; column 100 lies in the left one.
  EXPECT_FALSE(pointer_ray({}, 45.0f, classic, 100.0f, 540.0f));
  EXPECT_TRUE(pointer_ray({}, 45.0f, classic, 960.0f, 540.0f));

  const ProjectionTarget full = target_for(1920, 1080, DisplayView::FULL);
  // The full view has no bars, so a row this close to the top still belongs to the scene.
  EXPECT_TRUE(pointer_ray({}, 45.0f, full, 960.0f, 5.0f));
}

// A point drawn through the frame builder must be picked back by a ray through the pixel it lands on.
TEST(PointerRay, RetracesWhatTheFrameBuilderDraws) {
  // The points lie on different sides of the camera, above and below it, so a swapped sign on one
  // axis cannot go unnoticed.
  const gfx::Vec3 points[] = {{100, 50, 512}, {-300, -200, 512}, {512, 30, -40}, {-10, 400, 512}};
  for (DisplayView mode : {DisplayView::WIDE, DisplayView::CLASSIC, DisplayView::FULL}) {
    for (const gfx::Vec3 point : points) {
      gfx::FrameBuilder frame;
      frame.set_target_size(1920, 1080);
      frame.view_mode = mode;
      CameraState camera;
      camera.yaw = 3.0f;
      camera.pitch = 0.2f;
      // Turn the camera towards the point so that it is on screen.
      camera.yaw = std::atan2(point.x, -point.z);
      // Aiming at 0.8 of the point's slope leaves it above or below the centre, so the vertical
      // mapping is tested with a real offset.
      camera.pitch = point.y / std::hypot(point.x, point.z) * 0.8f;
      const ProjectionTarget target = projection_target(frame);
      // All four corners are the same point, so the first vertex alone gives its projected
      // position.
      frame.push_scene_quad(gfx::SLOT_WHITE, gfx::BLEND_ONE, gfx::BLEND_ZERO, {1, 1, 1, 1},
                            camera_matrix(camera, 45.0f, target), {point, point, point, point}, {});
      ASSERT_EQ(frame.draw_batches.size(), 1u);
      const gfx::Viewport vp = frame.draw_batches[0].viewport;
      const auto& pos = frame.quad_vertices[0].pos;
      // Maps the range -1 to 1 onto the viewport. The vertical formula is turned over because clip
      // space grows upwards and pixel rows grow downwards: a value of 1 is the viewport's top row.
      const float px = vp.x + (pos[0] / pos[3] + 1.0f) * 0.5f * vp.w;
      const float py = vp.y + (1.0f - pos[1] / pos[3]) * 0.5f * vp.h;

      const auto ray = pointer_ray(camera, 45.0f, target, px, py);
      ASSERT_TRUE(ray) << "mode " << int(mode);
      // The camera sits at the origin and the ray has length 1, so the point divided by its
      // distance is the direction to expect.
      const float len = std::sqrt(point.x * point.x + point.y * point.y + point.z * point.z);
      EXPECT_NEAR(ray->x, point.x / len, 1e-3f) << "mode " << int(mode);
      EXPECT_NEAR(ray->y, point.y / len, 1e-3f) << "mode " << int(mode);
      EXPECT_NEAR(ray->z, point.z / len, 1e-3f) << "mode " << int(mode);
    }
  }
}

}  // namespace
}  // namespace quorin::render
