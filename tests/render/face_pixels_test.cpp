// The composed node view through the real GPU: each face shows where the camera looks, the right
// way round, with and without the sky under it.
#include "render/frame_composer.h"

#include "../gfx/gl_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace quorin::render {
namespace {

using gfx::testing::make_picture;
using gfx::testing::pixel;
using gfx::testing::Rgba;

class FacePixelsTest : public gfx::testing::GlTest {
 protected:
  // Face k: red channel 40·k + 20; the left half of the picture blue, the right half green.
  void upload_faces() {
    for (uint32_t k = 0; k < 6; ++k) {
      const auto red = static_cast<uint8_t>(40 * k + 20);
      const auto bytes = make_picture(64, 64, [&](uint32_t x, uint32_t) {
        return x < 32 ? Rgba{red, 0, 200, 255} : Rgba{red, 200, 0, 255};
      });
      ASSERT_TRUE(gfx::upload_texture(state(), k, {bytes, 64, 64}));
    }
  }

  gfx::ReadbackImage compose_and_read(CameraState camera, bool sky) {
    World world = world_new();
    world.view_state = VIEW_NODE;
    Settings settings;
    settings.fx[0] = sky;
    settings.QUICKMODE = true;  // no look update: the camera stays where the case put it
    FxClock::time_point lightning = FxClock::now(), flicker = lightning;
    std::deque<std::string> history;
    FrameState st;
    st.world = &world;
    st.settings = &settings;
    st.camera = &camera;
    st.fx.now = lightning;
    st.fx.lightning_start = lightning;
    st.fx.flicker_start = flicker;
    st.message_history = &history;
    st.input_locked = true;  // no pointer in the picture
    state().boost = compose_frame(frame(), st).boost;
    return draw_and_read();
  }
};

TEST_F(FacePixelsTest, EachFaceFacesItsDirection) {
  if (!state_) GTEST_SKIP() << "no display";
  upload_faces();
  constexpr float PI = 3.14159265f;
  struct Case {
    uint32_t face;
    float yaw, pitch;
    bool sides;  // a side face: its picture's left half shows on the left
  };
  const Case cases[] = {{0, PI, 0, true},         {1, 0, 0, true},    {2, PI / 2, 0, true},
                        {3, 3 * PI / 2, 0, true}, {4, PI, 20, false}, {5, PI, -20, false}};
  for (const bool sky : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE("face " + std::to_string(c.face) + (sky ? " under the sky" : ""));
      CameraState camera;
      camera.yaw = c.yaw;
      camera.pitch = c.pitch;
      const gfx::ReadbackImage image = compose_and_read(camera, sky);
      const Rgba centre = pixel(image, 512, 384);
      EXPECT_NEAR(centre[0], 40 * c.face + 20, 3);
      if (!c.sides) continue;
      const Rgba left = pixel(image, 400, 384), right = pixel(image, 624, 384);
      EXPECT_GT(left[2], 180);
      EXPECT_LT(left[1], 20);
      EXPECT_GT(right[1], 180);
      EXPECT_LT(right[2], 20);
    }
  }
}

}  // namespace
}  // namespace quorin::render
