/*
 * Checks the panorama's cube geometry, the timing of lightning and flicker, the light passes laid
 * over the faces, and the full-screen fade. Drawing goes into a FrameBuilder, and passes_of
 * condenses its quads into one entry per six faces so that whole passes can be compared. Times are
 * passed in as clock points, which lets a test choose the moment in a cycle without waiting.
 * draw_faces only draws; a finished cycle is restarted by a separate call to restart_face_clocks.
 */
#include "render/panorama_layers.h"
#include "render/cube_faces.h"

#include "pushed_quads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace quorin::render {
namespace {

using testing::pushed_quads;

void expect_point(gfx::Vec3 got, gfx::Vec3 want, const std::string& what) {
  EXPECT_FLOAT_EQ(got.x, want.x) << what;
  EXPECT_FLOAT_EQ(got.y, want.y) << what;
  EXPECT_FLOAT_EQ(got.z, want.z) << what;
}

// A spot covering a whole face must land exactly on the corners the face's picture is drawn on, in
// the same order, or outlines and clicks drift away from the picture.
TEST(CubeFaceCorners, WholeFaceMatchesTheTexturedFace) {
  const std::array<gfx::Vec2, 4> whole = {gfx::Vec2{0, 0}, {1024, 0}, {1024, 1024}, {0, 1024}};
  for (int32_t face = 1; face <= 6; ++face) {
    const auto got = cube_face_corners(face, whole);
    for (size_t i = 0; i < 4; ++i) {
      // cube_face_corners counts faces from 1 and cube_face from 0, hence the subtraction.
      expect_point(got[i], cube_face(static_cast<uint32_t>(face - 1))[i],
                   "face " + std::to_string(face) + " corner " + std::to_string(i));
    }
  }
}

TEST(CubeFaceCorners, FaceNumbersOutsideOneToSixLandOnTheFloor) {
  // Unevenly spread points, so that a swapped axis or a changed order would show. The second one,
  // (512, 512), is the middle of the 1024 x 1024 face and must map to the point straight below the
  // viewer.
  const std::array<gfx::Vec2, 4> pts = {gfx::Vec2{0, 0}, {512, 512}, {1024, 0}, {256, 768}};
  const auto floor = cube_face_corners(6, pts);
  for (const int32_t face : {0, 7, -3}) {
    const auto got = cube_face_corners(face, pts);
    for (size_t i = 0; i < 4; ++i) expect_point(got[i], floor[i], "face " + std::to_string(face));
  }
  expect_point(floor[1], {0, -1, 0}, "floor centre");
}

TEST(CubeFaces, HalfTexelInsetFollowsTheSlotPicture) {
  gfx::FrameBuilder frame;
  frame.set_target_size(1024, 768);
  frame.slots[0] = {true, 512, 256};
  frame.slots[gfx::SLOT_WHITE] = {true, 1, 1};
  draw_cube_faces(frame, gfx::Mat4{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, true, 0, gfx::BLEND_ONE,
                  gfx::BLEND_ZERO, {1, 1, 1, 1});
  // Six faces of six vertices each, so vertex 6 is the first one of the second face.
  ASSERT_EQ(frame.quad_vertices.size(), 36u);
  EXPECT_FLOAT_EQ(frame.quad_vertices[0].uv[0], 0.5f / 512);
  EXPECT_FLOAT_EQ(frame.quad_vertices[0].uv[1], 0.5f / 256);
  // Slot 1 is empty: drawn white, inset by a quarter.
  EXPECT_EQ(frame.draw_batches[1].slot, gfx::SLOT_WHITE);
  // Half a texel of a 1 x 1 picture would be 0.5, which would shrink the whole face to one
  // sampling point.
  EXPECT_FLOAT_EQ(frame.quad_vertices[6].uv[0], 0.25f);
}

TEST(LightCycles, LevelsAtTheirBoundaries) {
  struct Case {
    double t;
    int level;
  };
  // Times are in seconds. The pairs around 30.0 and 30.5 fix the edges of level 3: its start
  // belongs to it, its end does not.
  for (const Case c : {Case{0, 0},
                       {9.99, 0},
                       {10.0, 1},
                       {10.2, 0},
                       {10.5, 2},
                       {15.2, 1},
                       {20.05, 1},
                       {20.15, 0},
                       {20.3, 1},
                       {29.99, 0},
                       {30.0, 3},
                       {30.49, 3},
                       {30.5, 0},
                       {100, 0}}) {
    EXPECT_EQ(lightning_level(c.t), c.level) << c.t;
  }
  // The dim flicker stretches every step but the first by a quarter second.
  EXPECT_EQ(flicker_level(0.15f, false), 1);
  EXPECT_EQ(flicker_level(0.15f, true), 0);
  // Level 2 is reached at 1.05 in the bright flicker, and the dim one is checked a quarter second
  // later, at 1.30.
  EXPECT_EQ(flicker_level(1.05f, false), 2);
  EXPECT_EQ(flicker_level(1.30f, true), 2);
  // The first value is the alpha of the white pass and the second that of the face pass. Negative
  // values are expected and reach the quads unclamped, as the dim case of the draw_faces test
  // shows.
  const auto dim_dark = flicker_alphas(0, true);
  EXPECT_FLOAT_EQ(dim_dark[0], -0.04f);
  EXPECT_FLOAT_EQ(dim_dark[1], -0.4f);
  const auto bright = flicker_alphas(2, false);
  EXPECT_FLOAT_EQ(bright[1], 0.75f);
}

struct Pass {
  uint32_t slot;
  gfx::BlendCode src, dst;
  float alpha;
};

// One entry per pass of six quads.
std::vector<Pass> passes_of(const gfx::FrameBuilder& frame) {
  std::vector<Pass> out;
  const auto quads = pushed_quads(frame);
  // The first quad speaks for its whole group, so a pass starting at slot 0 shows the faces and
  // one starting at slot 6 the masks. A remainder of fewer than six quads is dropped.
  for (size_t i = 0; i + 6 <= quads.size(); i += 6) {
    out.push_back({quads[i].slot, quads[i].src, quads[i].dst, quads[i].color[3]});
  }
  return out;
}

TEST(DrawFaces, ChoosesTheLightPassBySwitches) {
  using Clock = FxClock;
  const Clock::time_point now = Clock::now();
  constexpr uint32_t FACE = 0, MASK = 6, WHITE = gfx::SLOT_WHITE;
  constexpr gfx::BlendCode SA = gfx::BLEND_SRC_ALPHA, ISA = gfx::BLEND_ONE_MINUS_SRC_ALPHA, ONE = gfx::BLEND_ONE;
  struct Case {
    std::string name;
    bool night, rain, fire, dim;
    float tint_alpha;
    std::vector<Pass> want;  // after the faces themselves
  };
  // Darkening by night or rain replaces the tint, which is why its 0.3 is missing from those
  // cases. Firelight cancels the rain's darkening, so the tint returns and the two flicker passes
  // follow it.
  const Case cases[] = {
      {"plain", false, false, false, false, 0, {}},
      {"tint", false, false, false, false, 0.3f, {{MASK, SA, ISA, 0.3f}}},
      {"night wins over rain", true, true, false, false, 0.3f, {{FACE, SA, ISA, 0.5f}}},
      {"rain darkens", false, true, false, false, 0.3f, {{FACE, SA, ISA, 0.5f}}},
      {"rain under firelight only flickers",
       false,
       true,
       true,
       false,
       0.3f,
       {{MASK, SA, ISA, 0.3f}, {WHITE, SA, ONE, 0.01f}, {FACE, SA, ONE, 0.1f}}},
      {"rain with dim flicker",
       false,
       true,
       false,
       true,
       0,
       {{FACE, SA, ISA, 0.5f}, {WHITE, SA, ONE, -0.04f}, {FACE, SA, ONE, -0.4f}}},
  };
  for (const Case& c : cases) {
    gfx::FrameBuilder frame;
    frame.set_target_size(1024, 768);
    for (uint32_t s = 0; s < 12; ++s) frame.slots[s] = {true, 4, 4};
    frame.slots[WHITE] = {true, 1, 1};
    // With both clocks started at now, no time has passed: lightning stays at level 0 and flicker
    // gives its level 0 alphas, making the expected values fixed.
    Clock::time_point lightning = now, flicker = now;
    FaceEffects fx{c.night, c.rain, c.fire, c.dim, {0.2f, 0.2f, 0.2f, c.tint_alpha}, now, lightning, flicker};
    draw_faces(frame, gfx::Mat4{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, gfx::BLEND_DST, gfx::BLEND_ZERO, fx);
    const auto got = passes_of(frame);
    ASSERT_EQ(got.size(), c.want.size() + 1) << c.name;
    EXPECT_EQ(got[0].src, gfx::BLEND_DST) << c.name;
    for (size_t i = 0; i < c.want.size(); ++i) {
      EXPECT_EQ(got[i + 1].slot, c.want[i].slot) << c.name << " pass " << i;
      EXPECT_EQ(got[i + 1].src, c.want[i].src) << c.name << " pass " << i;
      EXPECT_EQ(got[i + 1].dst, c.want[i].dst) << c.name << " pass " << i;
      EXPECT_FLOAT_EQ(got[i + 1].alpha, c.want[i].alpha) << c.name << " pass " << i;
    }
  }
}

TEST(DrawFaces, LightningFlashesAndRestartsItsCycle) {
  const FxClock::time_point now = FxClock::now();
  // 10.5 seconds into the cycle is the start of a level 2 flash.
  FxClock::time_point lightning = now - std::chrono::milliseconds(10500);
  FxClock::time_point flicker = now;
  FaceEffects fx{false, true, false, false, {}, now, lightning, flicker};
  gfx::FrameBuilder frame;
  frame.set_target_size(1024, 768);
  const gfx::Mat4 id{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  draw_faces(frame, id, gfx::BLEND_ONE, gfx::BLEND_ONE, fx);
  auto got = passes_of(frame);
  // Faces, glow and white flash: during the flash the rain's darkening pass is left out.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[1].dst, gfx::BLEND_ONE);
  EXPECT_FLOAT_EQ(got[1].alpha, 0.5f);   // level 2 glow
  EXPECT_FLOAT_EQ(got[2].alpha, 0.15f);  // level 2 white flash

  restart_face_clocks(fx, lightning, flicker);
  EXPECT_EQ(lightning, now - std::chrono::milliseconds(10500)) << "mid-cycle";

  // Both are set because draw_faces reads the time from fx, while restart_face_clocks writes its
  // result to the variable. At 31 seconds the last flash is over, so this call restarts the cycle,
  // unlike the one at 10.5.
  fx.lightning_start = lightning = now - std::chrono::milliseconds(31000);
  frame.clear_frame();
  draw_faces(frame, id, gfx::BLEND_ONE, gfx::BLEND_ONE, fx);
  EXPECT_EQ(passes_of(frame).size(), 2u);  // darkening only
  restart_face_clocks(fx, lightning, flicker);
  EXPECT_EQ(lightning, now);
}

TEST(DrawFade, StepsFromItsStartAndEndsAfterTheLastFrame) {
  gfx::FrameBuilder frame;
  frame.set_target_size(1280, 720);
  FadeProgress fade{0.75f, true};
  std::vector<float> drawn;
  // The bound of 20 ends the loop even if the fade never finishes.
  for (int i = 0; i < 20 && fade.fade_active; ++i) {
    frame.clear_frame();
    fade = draw_fade(frame, fade, 1.0f, 25);
    const auto quads = pushed_quads(frame);
    ASSERT_EQ(quads.size(), 1u);
    // The drawn alpha is 1 minus the progress before the step: 0.25 first, then 0.025 less each
    // time, so the tenth frame shows 0.25 - 9 * 0.025 = 0.025.
    drawn.push_back(quads[0].color[3]);
    if (i == 0) {
      for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(quads[0].box[k], (std::array<float, 4>{0, 0, 1280, 720})[k], 1e-3f);
      EXPECT_EQ(quads[0].src, gfx::BLEND_SRC_ALPHA);
    }
  }
  // Ten visible steps of 0.025; single-precision sums may leave an eleventh at alpha ~0.
  ASSERT_GE(drawn.size(), 10u);
  ASSERT_LE(drawn.size(), 11u);
  EXPECT_FLOAT_EQ(drawn.front(), 0.25f);
  EXPECT_NEAR(drawn[9], 0.025f, 1e-4f);
  EXPECT_FALSE(fade.fade_active);
  // On ending, the progress goes back to exactly 0 instead of staying at 1, and a further call
  // draws nothing.
  EXPECT_EQ(fade.fade_alpha, 0.0f);

  frame.clear_frame();
  fade = draw_fade(frame, fade, 1.0f, 25);
  EXPECT_TRUE(frame.quad_vertices.empty());
}

TEST(DrawFade, SpeedZeroHoldsTheCapture) {
  gfx::FrameBuilder frame;
  FadeProgress fade{0.75f, true};
  // The step is multiplied by the speed, so 0 keeps the fade active without end. The frame is not
  // cleared between calls because only the returned progress is checked.
  for (int i = 0; i < 500; ++i) fade = draw_fade(frame, fade, 1.0f, 0);
  EXPECT_TRUE(fade.fade_active);
  EXPECT_FLOAT_EQ(fade.fade_alpha, 0.75f);
}

}  // namespace
}  // namespace quorin::render
