/*
 * Checks how rectangles, pixel quads and scene quads become vertices and draw batches, without any
 * graphics device. Each push call turns four corners into six vertices in clip space and either
 * extends the last batch or starts a new one. Target size, mapping override, view mode, FSR flag
 * and filled slots are state of the FrameBuilder that the pushes read, so tests set them first.
 * The tests then read back the vertex and batch lists, and the run calls are held to the same
 * output as single pushes.
 */
#include "gfx/frame_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace quorin::gfx {
namespace {

constexpr Color WHITE{1, 1, 1, 1};
constexpr std::array<float, 4> FULL_UV{0, 0, 1, 1};

// Marks just these slots as filled. Tests rely on the rest being empty, for example 5, 12 and 28,
// to reach the fallback to the white slot.
FrameBuilder builder(uint32_t w, uint32_t h) {
  FrameBuilder frame;
  frame.set_target_size(w, h);
  for (uint32_t slot : {0u, 24u, 27u, 29u, 30u, SLOT_WHITE}) frame.slots[slot] = {true, 64, 64};
  return frame;
}

// Pixel position of a clip-space vertex (after the perspective divide).
Vec2 to_pixel(const FrameBuilder& frame, const QuadVertex& v) {
  // Clip y points up while pixel y points down, hence the flipped sign below. At 1280 x 720, clip
  // (-0.75, 1) is pixel (160, 0).
  const float x = v.pos[0] / v.pos[3], y = v.pos[1] / v.pos[3];
  return {(x + 1.0f) / 2.0f * frame.target_size.x, (1.0f - y) / 2.0f * frame.target_size.y};
}

// Compares each viewport field by value, so a batch with a NaN in its viewport would not even
// equal itself.
bool same_batch(const DrawBatch& a, const DrawBatch& b) {
  return a.viewport.x == b.viewport.x && a.viewport.y == b.viewport.y && a.viewport.w == b.viewport.w &&
         a.viewport.h == b.viewport.h && a.slot == b.slot && a.first == b.first && a.count == b.count &&
         a.src == b.src && a.dst == b.dst && a.easu == b.easu;
}

TEST(UiMapping, FitsTheLogicalScreenCentred) {
  struct Case {
    uint32_t w, h;
    float scale, ox, oy;
  };
  // The logical screen is 1024 x 768 and the smaller ratio wins: for 1280 x 720 that is 720 / 768
  // = 0.9375, which makes it 960 wide and leaves (1280 - 960) / 2 = 160 on each side. A size of 0
  // x 0 counts as 1 x 1 and the scale stops at 0.001, so the offsets become (1 - 1.024) / 2 =
  // -0.012 and (1 - 0.768) / 2 = 0.116.
  for (const Case& c : {Case{1024, 768, 1.0f, 0, 0}, Case{1280, 720, 0.9375f, 160, 0}, Case{800, 600, 0.78125f, 0, 0},
                        Case{1920, 1200, 1.5625f, 160, 0}, Case{0, 0, 0.001f, -0.012f, 0.116f}}) {
    FrameBuilder frame;
    frame.set_target_size(c.w, c.h);
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
    EXPECT_EQ(frame.target_size, (Vec2{std::max(c.w, 1u) * 1.0f, std::max(c.h, 1u) * 1.0f}));
    EXPECT_FLOAT_EQ(frame.ui_scale, c.scale);
    EXPECT_NEAR(frame.ui_offset.x, c.ox, 1e-6);
    EXPECT_NEAR(frame.ui_offset.y, c.oy, 1e-6);
  }
}

TEST(Batching, MergesOnlyContiguousQuadsOfTheSameKind) {
  FrameBuilder frame = builder(1024, 768);
  const Viewport full{0, 0, 1024, 768};
  frame.push_screen_rect(24, BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA, WHITE, {0, 0, 10, 10}, FULL_UV);
  frame.push_screen_rect(24, BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA, WHITE, {10, 0, 20, 10}, FULL_UV);
  frame.push_screen_rect(29, BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA, WHITE, {0, 0, 10, 10}, FULL_UV);
  // Slot 24 again, but with slot 29 in between. Joining the first batch would draw this quad
  // before the one it has to cover.
  frame.push_screen_rect(24, BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA, WHITE, {0, 0, 10, 10}, FULL_UV);
  frame.push_screen_rect(24, BLEND_ONE, BLEND_ONE, WHITE, {0, 0, 10, 10}, FULL_UV);
  // An empty slot and one out of range both draw from the white slot and merge with each other.
  frame.push_screen_rect(12, BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA, {0, 0, 0, 0.5f}, {0, 0, 10, 10}, FULL_UV);
  frame.push_screen_rect(200, BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA, {0, 0, 0, 0.5f}, {0, 0, 10, 10}, FULL_UV);

  // First and count are in vertices, six for each quad. The two leading quads share one batch of
  // 12, and the last batch starts at 12 + 6 + 6 + 6 = 30.
  const std::vector<DrawBatch> expected = {
      {full, 24, 0, 12, BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA, false},
      {full, 29, 12, 6, BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA, false},
      {full, 24, 18, 6, BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA, false},
      {full, 24, 24, 6, BLEND_ONE, BLEND_ONE, false},
      {full, SLOT_WHITE, 30, 12, BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA, false},
  };
  ASSERT_EQ(frame.draw_batches.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(same_batch(frame.draw_batches[i], expected[i])) << i;
  EXPECT_EQ(frame.quad_vertices.size(), 42u);
  // Vertex 36 begins the second quad of the white batch, the one from slot 200. Falling back to
  // white changes the slot, not the colour the caller gave.
  EXPECT_EQ(frame.quad_vertices[36].color, (Color{0, 0, 0, 0.5f}));

  frame.clear_frame();
  EXPECT_TRUE(frame.quad_vertices.empty());
  EXPECT_TRUE(frame.draw_batches.empty());
}

TEST(Batching, EasuOnlyForFilledScenePicturesWithFsr) {
  struct Case {
    bool fsr;
    uint32_t slot;
    uint32_t drawn;
    bool easu;
  };
  // The flag needs three things: FSR switched on, a slot that takes part and a picture in it.
  // Slots 24 and 30 are filled but do not take part. Slot 28 is empty, so white is drawn, and that
  // must not be flagged.
  for (const Case& c :
       {Case{true, 27, 27, true}, Case{true, 0, 0, true}, Case{true, 29, 29, true}, Case{true, 24, 24, false},
        Case{true, 30, 30, false}, Case{true, 28, SLOT_WHITE, false}, Case{false, 27, 27, false}}) {
    FrameBuilder frame = builder(1024, 768);
    frame.fsr_enabled = c.fsr;
    frame.push_screen_rect(c.slot, BLEND_ONE, BLEND_ZERO, WHITE, {0, 0, 10, 10}, FULL_UV);
    ASSERT_EQ(frame.draw_batches.size(), 1u);
    EXPECT_EQ(frame.draw_batches[0].slot, c.drawn) << c.slot;
    EXPECT_EQ(frame.draw_batches[0].easu, c.easu) << c.slot << " fsr " << c.fsr;
  }
}

TEST(Batching, NanViewportNeverMerges) {
  FrameBuilder frame = builder(1024, 768);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::array<QuadVertex, 4> quad{};
  // The two pushes are identical, yet NaN is unequal to itself, so the viewport comparison fails
  // and each quad gets its own batch.
  frame.push_quad({nan, 0, 10, 10}, BLEND_ONE, BLEND_ZERO, 24, quad);
  frame.push_quad({nan, 0, 10, 10}, BLEND_ONE, BLEND_ZERO, 24, quad);
  EXPECT_EQ(frame.draw_batches.size(), 2u);
}

TEST(ScreenRect, MapsLogicalUnitsToClipSpace) {
  FrameBuilder frame = builder(1280, 720);
  // The whole logical screen, so on this target it should cover x from 160 to 1120 and the full
  // height.
  frame.push_screen_rect(24, BLEND_ONE, BLEND_ZERO, {0.5f, 0.25f, 1, 1}, {0, 0, 1024, 768}, {0.1f, 0.2f, 0.3f, 0.4f});
  ASSERT_EQ(frame.quad_vertices.size(), 6u);
  const auto& v = frame.quad_vertices;
  // A, B, C, A, C, D
  const std::array<Vec2, 6> pixels = {Vec2{160, 0}, Vec2{1120, 0},   Vec2{1120, 720},
                                      Vec2{160, 0}, Vec2{1120, 720}, Vec2{160, 720}};
  // The uv rectangle is left, top, right, bottom, and its corners follow the same order as the
  // positions. Corners A and C appear twice because the quad is drawn as two triangles.
  const std::array<Vec2, 6> uvs = {Vec2{0.1f, 0.2f}, Vec2{0.3f, 0.2f}, Vec2{0.3f, 0.4f},
                                   Vec2{0.1f, 0.2f}, Vec2{0.3f, 0.4f}, Vec2{0.1f, 0.4f}};
  for (size_t i = 0; i < 6; ++i) {
    const Vec2 p = to_pixel(frame, v[i]);
    EXPECT_FLOAT_EQ(p.x, pixels[i].x) << i;
    EXPECT_FLOAT_EQ(p.y, pixels[i].y) << i;
    EXPECT_EQ((Vec2{v[i].uv[0], v[i].uv[1]}), uvs[i]) << i;
    EXPECT_EQ(v[i].pos[2], 0.0f);
    EXPECT_EQ(v[i].pos[3], 1.0f);
    EXPECT_EQ(v[i].color, (Color{0.5f, 0.25f, 1, 1}));
  }
  // Pixel 160 of 1280 is 2 x 160 / 1280 - 1 = -0.75 in clip space, and the top edge is 1.
  EXPECT_FLOAT_EQ(v[0].pos[0], -0.75f);
  EXPECT_FLOAT_EQ(v[0].pos[1], 1.0f);

  // An override replaces scale and offset per axis.
  frame.clear_frame();
  // The fields are scale x, scale y, offset x, offset y. The corner (100, 100) lands at 100 x 2 +
  // 10 = 210 and 100 x 0.5 + 20 = 70.
  frame.mapping_override = MappingOverride{2.0f, 0.5f, 10.0f, 20.0f};
  frame.push_screen_rect(24, BLEND_ONE, BLEND_ZERO, WHITE, {100, 100, 200, 300}, FULL_UV);
  // Vertices 0 and 2 are opposite corners, which is enough to fix the rectangle.
  const Vec2 a = to_pixel(frame, frame.quad_vertices[0]), c = to_pixel(frame, frame.quad_vertices[2]);
  EXPECT_NEAR(a.x, 210, 1e-3);
  EXPECT_NEAR(a.y, 70, 1e-3);
  EXPECT_NEAR(c.x, 410, 1e-3);
  EXPECT_NEAR(c.y, 170, 1e-3);
}

TEST(QuadPoints, TakesTargetPixels) {
  FrameBuilder frame = builder(1024, 768);
  frame.push_quad_points(24, BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA, WHITE,
                         {Vec2{0, 0}, Vec2{512, 0}, Vec2{512, 384}, Vec2{0, 384}},
                         {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}});
  ASSERT_EQ(frame.quad_vertices.size(), 6u);
  // Pixel (512, 384) is the middle of the target and so the clip origin. Index 2 is the third
  // corner and index 5 the fourth, since 3 and 4 repeat the first and third.
  EXPECT_EQ(frame.quad_vertices[2].pos, (std::array<float, 4>{0, 0, 0, 1}));
  EXPECT_EQ(frame.quad_vertices[5].pos, (std::array<float, 4>{-1, 0, 0, 1}));
  EXPECT_EQ(frame.quad_vertices[5].uv, (std::array<float, 2>{0, 1}));
  EXPECT_EQ(frame.draw_batches[0].viewport.w, 1024.0f);
}

TEST(SceneArea, FollowsViewModeAndOverride) {
  struct Case {
    uint32_t w, h;
    DisplayView mode;
    Viewport area;
  };
  // The scene takes logical rows 64 to 704. At scale 0.9375 that is y = 60 and height 600. CLASSIC
  // keeps the logical width, 1024 x 0.9375 = 960 from x = 160, WIDE uses the full target width,
  // and FULL ignores the bands. In the square target the centring offset of 128 is added: 128 + 64
  // = 192.
  for (const Case& c :
       {Case{1280, 720, DisplayView::WIDE, {0, 60, 1280, 600}},
        Case{1280, 720, DisplayView::CLASSIC, {160, 60, 960, 600}},
        Case{1280, 720, DisplayView::FULL, {0, 0, 1280, 720}}, Case{1024, 768, DisplayView::WIDE, {0, 64, 1024, 640}},
        Case{1024, 1024, DisplayView::CLASSIC, {0, 192, 1024, 640}}}) {
    FrameBuilder frame = builder(c.w, c.h);
    frame.view_mode = c.mode;
    const Viewport a = frame.scene_area();
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " mode " << static_cast<int>(c.mode));
    EXPECT_FLOAT_EQ(a.x, c.area.x);
    EXPECT_FLOAT_EQ(a.y, c.area.y);
    EXPECT_FLOAT_EQ(a.w, c.area.w);
    EXPECT_FLOAT_EQ(a.h, c.area.h);
  }
  FrameBuilder frame = builder(1280, 720);
  // The override's own scale and offset place the area: y is 64 x 1.125 + 4 = 76, the width 1024 x
  // 1.25 = 1280 and the height 640 x 1.125 = 720.
  frame.mapping_override = MappingOverride{1.25f, 1.125f, -12, 4};
  const Viewport a = frame.scene_area();
  EXPECT_FLOAT_EQ(a.x, -12);
  EXPECT_FLOAT_EQ(a.y, 76);
  EXPECT_FLOAT_EQ(a.w, 1280);
  EXPECT_FLOAT_EQ(a.h, 720);
}

// A camera-like matrix: scales x and y, puts z into w (so w is not 1) and translates.
constexpr Mat4 CAMERA = {2,    0,      0, 0,  //
                         0,    3,      0, 0,  //
                         0,    0,      1, 1,  //
                         0.5f, -0.25f, 0, 0};

TEST(SceneQuad, InsideTheTargetUsesTheAreaAsViewport) {
  FrameBuilder frame = builder(1280, 720);
  frame.view_mode = DisplayView::CLASSIC;
  frame.push_scene_quad(0, BLEND_ONE, BLEND_ZERO, WHITE, CAMERA,
                        {Vec3{1, 1, 2}, Vec3{-1, 1, 2}, Vec3{-1, -1, 4}, Vec3{1, -1, 4}},
                        {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}});
  ASSERT_EQ(frame.draw_batches.size(), 1u);
  const Viewport vp = frame.draw_batches[0].viewport;
  EXPECT_EQ(vp.x, 160);
  EXPECT_EQ(vp.y, 60);
  EXPECT_EQ(vp.w, 960);
  EXPECT_EQ(vp.h, 600);
  // Positions are stored before the perspective divide. The translation sits in the last four
  // matrix values, so (1, 1, 2) gives x = 2 + 0.5, y = 3 - 0.25, and z = 2 is copied into w.
  EXPECT_EQ(frame.quad_vertices[0].pos, (std::array<float, 4>{2.5f, 2.75f, 2, 2}));
  EXPECT_EQ(frame.quad_vertices[2].pos, (std::array<float, 4>{-1.5f, -3.25f, 4, 4}));
}

TEST(SceneQuad, AreaOutsideTheTargetRemapsIntoAFullViewport) {
  FrameBuilder frame = builder(1280, 720);
  // The area sticks out of the target on the left, right and bottom, so it can't serve as the
  // viewport. The full target is used instead and the vertices are moved in clip space to make up
  // for it.
  frame.mapping_override = MappingOverride{1.5f, 1.5f, -128, -96};  // area (-128, 0, 1536, 960)
  const Viewport area = frame.scene_area();
  // Corners at clip (+-w, +-w) with w = 2 must land on the area's corners.
  constexpr Mat4 IDENTITY = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const float w = 2;
  std::array<Vec3, 4> corners = {Vec3{-w, w, 0}, Vec3{w, w, 0}, Vec3{w, -w, 0}, Vec3{-w, -w, 0}};
  Mat4 m = IDENTITY;
  // Gives every corner w = 2. The shift that moves the area must be multiplied by w, because the
  // later divide takes it out again; with w = 1 a forgotten factor would go unnoticed. Left edge:
  // x = -2 is scaled by 1536 / 1280 to -2.4, which divides to -1.2, or pixel -128.
  m[15] = w;
  frame.push_scene_quad(0, BLEND_ONE, BLEND_ZERO, WHITE, m, corners, {});
  ASSERT_EQ(frame.draw_batches.size(), 1u);
  const Viewport vp = frame.draw_batches[0].viewport;
  EXPECT_EQ(vp.x, 0);
  EXPECT_EQ(vp.y, 0);
  EXPECT_EQ(vp.w, 1280);
  EXPECT_EQ(vp.h, 720);
  const std::array<Vec2, 4> expected = {Vec2{area.x, area.y}, Vec2{area.x + area.w, area.y},
                                        Vec2{area.x + area.w, area.y + area.h}, Vec2{area.x, area.y + area.h}};
  // The fourth corner is vertex 5, as vertices 3 and 4 repeat corners already listed.
  const std::array<size_t, 4> vertex_of_corner = {0, 1, 2, 5};
  for (size_t i = 0; i < 4; ++i) {
    const QuadVertex& v = frame.quad_vertices[vertex_of_corner[i]];
    // The remap may change x and y but not w, which perspective interpolation depends on.
    EXPECT_EQ(v.pos[3], w);
    const Vec2 p = to_pixel(frame, v);
    EXPECT_NEAR(p.x, expected[i].x, 1e-3) << i;
    EXPECT_NEAR(p.y, expected[i].y, 1e-3) << i;
  }
}

TEST(SceneQuad, HalfAPixelOfToleranceKeepsTheViewport) {
  FrameBuilder frame = builder(1280, 720);
  // Exactly half a pixel outside still counts as inside. At -0.51 further down the quad is
  // remapped and the viewport starts at 0. The empty corners don't matter, since only the viewport
  // is looked at.
  frame.mapping_override = MappingOverride{1.25f, 0.9375f, -0.5f, 0};  // area x + w = 1279.5
  frame.push_scene_quad(0, BLEND_ONE, BLEND_ZERO, WHITE, CAMERA, {}, {});
  EXPECT_EQ(frame.draw_batches[0].viewport.x, -0.5f);
  frame.clear_frame();
  frame.mapping_override = MappingOverride{1.25f, 0.9375f, -0.51f, 0};
  frame.push_scene_quad(0, BLEND_ONE, BLEND_ZERO, WHITE, CAMERA, {}, {});
  EXPECT_EQ(frame.draw_batches[0].viewport.x, 0.0f);
}

// A run of scene quads must leave exactly the vertices and batches of its quads pushed one by one,
// including merging onto (or starting after) what the frame already holds.
TEST(SceneQuads, ARunEqualsItsQuadsPushedOneByOne) {
  struct Case {
    const char* name;
    uint32_t slot;
    std::optional<MappingOverride> mapping;
    bool same_kind_before;  // a quad of the run's kind already ends the frame
  };
  // The cases cover both viewport paths, the white fallback and merging. Slot 5 is not among those
  // builder() fills.
  const Case cases[] = {
      {"inside the target", 0, std::nullopt, false},
      {"squeezed into a full viewport", 0, MappingOverride{1.5f, 1.5f, -128, -96}, false},
      {"empty slot falls back to white", 5, std::nullopt, false},
      {"extends the frame's last batch", 30, std::nullopt, true},
  };
  // Corners and uvs change with the index, so a skipped, repeated or swapped quad shows up in the
  // comparison. At index 4 the third corner has z = 0 and therefore w = 0, which is fine because
  // clip positions are compared without dividing.
  auto quad = [](size_t i, std::array<Vec3, 4>& c, std::array<Vec2, 4>& uv) {
    const float f = static_cast<float>(i);
    c = {Vec3{f, 1, 2 + f}, Vec3{-1, f * 0.5f, 3}, Vec3{-1, -1, 4 - f}, Vec3{0.3f * f, -1, 5}};
    uv = {Vec2{f, 0}, Vec2{1, 0.25f * f}, Vec2{1, 1}, Vec2{0, f + 0.5f}};
  };
  const Color tint{0.2f, 0.4f, 0.6f, 0.8f};
  for (const Case& c : cases) {
    FrameBuilder one = builder(1280, 720), run = builder(1280, 720);
    for (FrameBuilder* f : {&one, &run}) {
      // With FSR on, the comparison of batches also covers the easu flag, which is set for slot 0
      // and not for slot 30.
      f->fsr_enabled = true;
      f->mapping_override = c.mapping;
      // A quad of another kind comes first, so the run starts at vertex 6 and a wrong first index
      // can't pass as 0.
      f->push_screen_rect(24, BLEND_ONE, BLEND_ONE, WHITE, {0, 0, 8, 8}, FULL_UV);
      if (c.same_kind_before) f->push_scene_quad(c.slot, BLEND_SRC_ALPHA, BLEND_ONE, tint, CAMERA, {}, {});
    }
    for (size_t i = 0; i < 5; ++i) {
      std::array<Vec3, 4> corners;
      std::array<Vec2, 4> uvs;
      quad(i, corners, uvs);
      one.push_scene_quad(c.slot, BLEND_SRC_ALPHA, BLEND_ONE, tint, CAMERA, corners, uvs);
    }
    run.push_scene_quads(c.slot, BLEND_SRC_ALPHA, BLEND_ONE, tint, CAMERA, 5, quad);

    ASSERT_EQ(run.quad_vertices.size(), one.quad_vertices.size()) << c.name;
    for (size_t v = 0; v < one.quad_vertices.size(); ++v) {
      // Exact equality, with no tolerance: a run has to do the same arithmetic as single pushes,
      // not merely come close.
      EXPECT_EQ(run.quad_vertices[v].pos, one.quad_vertices[v].pos) << c.name << " vertex " << v;
      EXPECT_EQ(run.quad_vertices[v].uv, one.quad_vertices[v].uv) << c.name << " vertex " << v;
      EXPECT_EQ(run.quad_vertices[v].color, one.quad_vertices[v].color) << c.name << " vertex " << v;
    }
    ASSERT_EQ(run.draw_batches.size(), one.draw_batches.size()) << c.name;
    // One batch for the leading rectangle and one for everything after it. In the last case the
    // earlier quad and the five of the run share the second batch, 36 vertices in all.
    EXPECT_EQ(one.draw_batches.size(), 2u) << c.name;
    for (size_t b = 0; b < one.draw_batches.size(); ++b)
      EXPECT_TRUE(same_batch(run.draw_batches[b], one.draw_batches[b])) << c.name << " batch " << b;
  }
}

TEST(SceneQuads, AnEmptyRunAddsNothing) {
  FrameBuilder frame = builder(1280, 720);
  // With a count of 0 the callback must not be called at all, and no batch with zero vertices may
  // be left behind.
  frame.push_scene_quads(0, BLEND_ONE, BLEND_ZERO, WHITE, CAMERA, 0,
                         [](size_t, std::array<Vec3, 4>&, std::array<Vec2, 4>&) { FAIL(); });
  EXPECT_TRUE(frame.quad_vertices.empty());
  EXPECT_TRUE(frame.draw_batches.empty());
}

// Text and interface rectangles go out as runs; a run must equal its rectangles pushed one by one.
TEST(ScreenRects, ARunEqualsItsRectsPushedOneByOne) {
  // Runs once with the fitted mapping and once with an override that scales the axes differently,
  // so both ways of placing a rectangle are compared.
  for (const std::optional<MappingOverride>& mapping :
       {std::optional<MappingOverride>{}, std::optional<MappingOverride>{MappingOverride{1.25f, 0.75f, -3, 17}}}) {
    FrameBuilder one = builder(1366, 768), run = builder(1366, 768);
    auto rect = [](size_t i) { return std::array<float, 4>{10.0f * i, 7, 10.0f * i + 16.5f, 23}; };
    auto uv = [](size_t i) { return std::array<float, 4>{i / 16.0f, 0.25f, (i + 1) / 16.0f, 0.3125f}; };
    for (FrameBuilder* f : {&one, &run}) f->mapping_override = mapping;
    for (size_t i = 0; i < 4; ++i) one.push_screen_rect(24, BLEND_SRC_ALPHA, BLEND_ONE, WHITE, rect(i), uv(i));
    size_t next = 0;
    // Unlike the callback for scene quads, this one gets no index and keeps its own count. It
    // depends on being called once for each rectangle, in order.
    run.push_screen_rects(24, BLEND_SRC_ALPHA, BLEND_ONE, WHITE, 4,
                          [&](std::array<float, 4>& r, std::array<float, 4>& t) {
                            r = rect(next);
                            // The count goes up only here, after the rectangle was taken, so
                            // position and uv belong to the same index.
                            t = uv(next++);
                          });
    ASSERT_EQ(run.quad_vertices.size(), one.quad_vertices.size());
    for (size_t v = 0; v < one.quad_vertices.size(); ++v) {
      EXPECT_EQ(run.quad_vertices[v].pos, one.quad_vertices[v].pos) << v;
      EXPECT_EQ(run.quad_vertices[v].uv, one.quad_vertices[v].uv) << v;
    }
    ASSERT_EQ(run.draw_batches.size(), 1u);
    // The batch from single pushes must match in its count too, so all four rectangles, 24
    // vertices, have merged there as well.
    EXPECT_TRUE(same_batch(run.draw_batches[0], one.draw_batches[0]));
  }
}

}  // namespace
}  // namespace quorin::gfx
