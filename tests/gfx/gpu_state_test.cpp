/*
 * Checks real GL output by queueing rectangles, presenting the frame without showing it and
 * comparing the pixels read back. Rectangles are drawn in queue order, so later ones cover or
 * blend with earlier ones, and each present uses up the queue: the next frame starts from black.
 * Texture slots and the captured picture last across frames within a test, and several tests rely
 * on that to check what a second upload, a resize or a refusal leaves behind.
 */
#include "gl_fixture.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorin::gfx::testing {
namespace {

constexpr Rgba BLACK{0, 0, 0, 255};
constexpr Rgba RED{255, 0, 0, 255};
constexpr Rgba GREEN{0, 255, 0, 255};
constexpr Rgba BLUE{0, 0, 255, 255};
constexpr Rgba WHITE{255, 255, 255, 255};
// Used as the tint for textures: multiplying by one lets the texels through unchanged.
constexpr Color OPAQUE{1, 1, 1, 1};

// Compares channel by channel, so a failure names the channel that is off.
void expect_near(Rgba got, Rgba want, int tolerance, const char* what) {
  for (size_t c = 0; c < 4; ++c) {
    EXPECT_NEAR(got[c], want[c], tolerance) << what << " channel " << c;
  }
}

using GpuSetup = GlTest;

TEST_F(GpuSetup, StartsWithWhiteAndBlackSlotsAndABlackFrame) {
  // The target has the same size as the 1024 x 768 layout, so the coordinates given to rect() are
  // pixel positions here.
  EXPECT_FLOAT_EQ(frame().ui_scale, 1.0f);
  EXPECT_EQ(frame().ui_offset, (Vec2{0, 0}));
  EXPECT_TRUE(frame().slots[SLOT_WHITE].filled);
  EXPECT_EQ(frame().slots[SLOT_CAPTURE].width, 4u);
  EXPECT_FALSE(frame().slots[0].filled);

  // Slot 34 is opaque black until the first capture.
  rect(SLOT_WHITE, OPAQUE, {0, 0, 512, 768});
  // This covers the left half of the white rectangle, so black at x = 100 comes from the slot
  // itself, while black at x = 700 is the cleared background.
  rect(SLOT_CAPTURE, OPAQUE, {0, 0, 256, 768});
  const ReadbackImage image = draw_and_read();
  ASSERT_EQ(image.width, 1024u);
  ASSERT_EQ(image.height, 768u);
  // 1024 x 768 pixels of 4 bytes.
  ASSERT_EQ(image.bytes.size(), 3145728u);
  EXPECT_EQ(pixel(image, 100, 400), BLACK);
  EXPECT_EQ(pixel(image, 300, 400), WHITE);
  EXPECT_EQ(pixel(image, 700, 400), BLACK);

  // An empty frame, also when shown, reads back black.
  present_frame(state(), true);
  const ReadbackImage empty = read_back_frame(state());
  for (size_t i = 0; i < empty.bytes.size(); i += 4) {
    // Turns the byte offset back into a position: byte 4100 is pixel 1025, so column 1 of row 1.
    // The assert stops at the first wrong pixel instead of reporting hundreds of thousands.
    ASSERT_EQ(pixel(empty, uint32_t(i / 4 % 1024), uint32_t(i / 4 / 1024)), BLACK) << i;
  }
}

TEST_F(GpuSetup, NoWindowIsANoAdapterError) {
  auto result = gpu_setup(nullptr, true);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().full(), "no GPU adapter: no window");
}

TEST_F(GpuSetup, ShaderProblemsAreErrorsWithTheDriverLog) {
  EXPECT_EQ(build_program("quad_vertex.glsl", "missing.glsl").error().full(), "shader missing.glsl is not built in");
  // The message names the file and carries the driver's log.
  auto broken = build_program("quad_vertex.glsl", "quad_fragment.glsl", "not glsl;");
  ASSERT_FALSE(broken);
  EXPECT_EQ(broken.error().message(), "shader quad_vertex.glsl does not compile");
  ASSERT_EQ(broken.error().causes().size(), 1u);
  // The log's wording depends on the driver, so only its presence is checked.
  EXPECT_FALSE(broken.error().causes()[0].empty());
}

using Drawing = GlTest;

// The right and bottom edges are exclusive: a rectangle from 100 to 200 fills pixels 100 to 199,
// and its neighbours on all four sides stay black.
TEST_F(Drawing, SolidRectanglesCoverExactPixelsWithOpaqueReadBack) {
  rect(SLOT_WHITE, {1, 0, 0, 1}, {100, 100, 200, 200});
  // Transparent colour written straight into the frame: the read-back alpha is still 255.
  rect(SLOT_WHITE, {0, 0, 1, 0}, {300, 100, 400, 200});
  const ReadbackImage image = draw_and_read();
  EXPECT_EQ(pixel(image, 100, 100), RED);
  EXPECT_EQ(pixel(image, 199, 199), RED);
  EXPECT_EQ(pixel(image, 99, 150), BLACK);
  EXPECT_EQ(pixel(image, 200, 150), BLACK);
  EXPECT_EQ(pixel(image, 150, 99), BLACK);
  EXPECT_EQ(pixel(image, 150, 200), BLACK);
  EXPECT_EQ(pixel(image, 350, 150), BLUE);
}

TEST_F(Drawing, EachBlendCodeAppliesToSourceAndDestination) {
  const Color dst_color{0.5f, 0.25f, 1.0f, 1.0f};
  const Color src_color{0.25f, 0.5f, 0.5f, 0.5f};
  // Works out on the CPU the factor that a blend code stands for, per channel. The default branch
  // serves BLEND_DST, the one code without a case of its own.
  auto factor = [&](BlendCode code, size_t c) -> float {
    switch (code) {
      case BLEND_ZERO:
        return 0;
      case BLEND_ONE:
        return 1;
      case BLEND_SRC:
        return src_color[c];
      case BLEND_SRC_ALPHA:
        return src_color[3];
      case BLEND_ONE_MINUS_SRC_ALPHA:
        return 1 - src_color[3];
      default:
        return dst_color[c];
    }
  };
  // Every code once as source and once as destination.
  const std::array<std::pair<BlendCode, BlendCode>, 6> pairs = {{{BLEND_ZERO, BLEND_ONE},
                                                                 {BLEND_ONE, BLEND_ZERO},
                                                                 {BLEND_SRC, BLEND_SRC},
                                                                 {BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA},
                                                                 {BLEND_ONE_MINUS_SRC_ALPHA, BLEND_DST},
                                                                 {BLEND_DST, BLEND_ZERO}}};
  for (size_t i = 0; i < pairs.size(); ++i) {
    const float x = 100.0f * float(i);
    // The first rectangle replaces the background to set a known destination, and the second
    // blends over it. Each pair gets its own strip 100 pixels wide, so the results do not mix.
    rect(SLOT_WHITE, dst_color, {x, 0, x + 100, 100});
    rect(SLOT_WHITE, src_color, {x, 0, x + 100, 100}, pairs[i].first, pairs[i].second);
  }
  const ReadbackImage image = draw_and_read();
  for (size_t i = 0; i < pairs.size(); ++i) {
    Rgba want{0, 0, 0, 255};
    for (size_t c = 0; c < 3; ++c) {
      // Source and destination are weighted and added. For the alpha pair, red is 0.25 x 0.5 + 0.5
      // x 0.5 = 0.375, which becomes 96.
      const float v = src_color[c] * factor(pairs[i].first, c) + dst_color[c] * factor(pairs[i].second, c);
      // The sum has to be capped as the frame target does it: blue in the fifth pair is 0.5 x 0.5
      // + 1 x 1 = 1.25, which would not fit a byte.
      want[c] = uint8_t(std::lround(std::min(v, 1.0f) * 255));
    }
    SCOPED_TRACE(::testing::Message() << "blend " << int{pairs[i].first} << "," << int{pairs[i].second});
    // The tolerance is needed because the destination is already rounded to 8 bits before the
    // blend and the result is rounded again.
    expect_near(pixel(image, uint32_t(100 * i + 50), 50), want, 2, "blend");
  }
}

// Top-left red, top-right green, bottom-left blue, bottom-right white.
std::vector<uint8_t> quadrant_picture() {
  return make_picture(2, 2,
                      [](uint32_t x, uint32_t y) { return y == 0 ? (x == 0 ? RED : GREEN) : (x == 0 ? BLUE : WHITE); });
}

TEST_F(Drawing, PicturesAreTheRightWayUp) {
  const auto bytes = quadrant_picture();
  ASSERT_TRUE(upload_texture(state(), 40, {bytes, 2, 2}));
  rect(40, OPAQUE, {0, 0, 1024, 768});
  const ReadbackImage image = draw_and_read();
  // The samples lie within half a texel (512 x 384 pixels each) of the picture's corners.
  // Filtering cannot mix in a neighbour there, so exact colours can be expected.
  EXPECT_EQ(pixel(image, 5, 5), RED);
  EXPECT_EQ(pixel(image, 1018, 5), GREEN);
  EXPECT_EQ(pixel(image, 5, 762), BLUE);
  EXPECT_EQ(pixel(image, 1018, 762), WHITE);
}

TEST_F(Drawing, CaptureSlotHoldsTheFrameTheRightWayUp) {
  rect(SLOT_WHITE, {1, 0, 0, 1}, {0, 0, 1024, 384});
  rect(SLOT_WHITE, {0, 0, 1, 1}, {0, 384, 1024, 768});
  // The request holds for one frame: present_frame takes the capture and clears the flag.
  state().capture_requested = true;
  present_frame(state(), false);
  EXPECT_FALSE(state().capture_requested);
  EXPECT_EQ(frame().slots[SLOT_CAPTURE].width, 1024u);
  EXPECT_EQ(frame().slots[SLOT_CAPTURE].height, 768u);

  // Drawn back over a different frame, the capture shows the old picture exactly.
  rect(SLOT_WHITE, {0, 1, 0, 1}, {0, 0, 1024, 768});
  // The green below must vanish completely, so a capture that was missing or too small would show.
  rect(SLOT_CAPTURE, OPAQUE, {0, 0, 1024, 768});
  const ReadbackImage image = draw_and_read();
  EXPECT_EQ(pixel(image, 10, 10), RED);
  // Rows 383 and 384 are the two sides of the colour change. A flipped or shifted capture would
  // fail at one of these checks, and drawing it at one texel per pixel keeps the edge sharp.
  EXPECT_EQ(pixel(image, 10, 383), RED);
  EXPECT_EQ(pixel(image, 10, 384), BLUE);
  EXPECT_EQ(pixel(image, 1000, 760), BLUE);
}

TEST_F(Drawing, ResizeChangesTheFrameButNotTheCaptureUntilTheNextOne) {
  state().capture_requested = true;
  present_frame(state(), false);

  resize_surface(state(), 0, 600);  // minimised: ignored
  EXPECT_EQ(read_back_frame(state()).width, 1024u);

  resize_surface(state(), 1280, 720);
  // The height decides the scale, 720 / 768 = 0.9375. The layout is then 960 pixels wide, and half
  // of the remaining 320 goes to each side as the offset.
  EXPECT_FLOAT_EQ(frame().ui_scale, 0.9375f);
  EXPECT_EQ(frame().ui_offset, (Vec2{160, 0}));
  // Resizing leaves the captured picture and its size alone; they change with the capture
  // requested below.
  EXPECT_EQ(frame().slots[SLOT_CAPTURE].width, 1024u);

  frame().view_mode = DisplayView::CLASSIC;
  rect(SLOT_WHITE, OPAQUE, {0, 0, 1024, 768});
  state().capture_requested = true;
  const ReadbackImage image = draw_and_read();
  ASSERT_EQ(image.width, 1280u);
  ASSERT_EQ(image.height, 720u);
  // The scaled layout fills columns 160 to 1119, with black bars on both sides.
  EXPECT_EQ(pixel(image, 159, 360), BLACK);
  EXPECT_EQ(pixel(image, 160, 360), WHITE);
  EXPECT_EQ(pixel(image, 1119, 719), WHITE);
  EXPECT_EQ(pixel(image, 1120, 360), BLACK);
  EXPECT_EQ(frame().slots[SLOT_CAPTURE].width, 1280u);
  EXPECT_EQ(frame().slots[SLOT_CAPTURE].height, 720u);
}

TEST_F(Drawing, SceneViewportClipsToTheArea) {
  resize_surface(state(), 1280, 720);
  frame().view_mode = DisplayView::CLASSIC;
  // A quad far larger than the scene area: only the area is drawn.
  constexpr Mat4 IDENTITY = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // The identity matrix leaves the corners at 5 and -5, far outside the -1 to 1 clip range, so the
  // limits seen below come from the viewport alone.
  frame().push_scene_quad(SLOT_WHITE, BLEND_ONE, BLEND_ZERO, OPAQUE, IDENTITY,
                          {Vec3{-5, 5, 0}, Vec3{5, 5, 0}, Vec3{5, -5, 0}, Vec3{-5, -5, 0}}, {});
  const ReadbackImage image = draw_and_read();
  // The area is 960 x 600 pixels from (160, 60). Divided by the scale of 0.9375, that is 1024 x
  // 640 layout units starting 64 units down.
  EXPECT_EQ(pixel(image, 160, 60), WHITE);
  EXPECT_EQ(pixel(image, 1119, 659), WHITE);
  EXPECT_EQ(pixel(image, 159, 300), BLACK);
  EXPECT_EQ(pixel(image, 1120, 300), BLACK);
  EXPECT_EQ(pixel(image, 600, 59), BLACK);
  EXPECT_EQ(pixel(image, 600, 660), BLACK);
}

using Slots = GlTest;

TEST_F(Slots, BadPicturesAndSlotNumbersAreRefused) {
  quorin::testing::LogCapture log;
  const auto good = quadrant_picture();
  // The slot is filled first so that the refused upload has something to empty.
  ASSERT_TRUE(upload_texture(state(), 64, {good, 2, 2}));

  // Too few bytes: the slot is emptied and draws white.
  EXPECT_FALSE(upload_texture(state(), 64, {std::span(good).first(12), 2, 2}));
  EXPECT_FALSE(frame().slots[64].filled);
  EXPECT_TRUE(log.contains("ERROR quorin::gfx picture for texture slot 64 has 12 bytes, not the 16 of 2x2 pixels"));

  const uint32_t too_wide = uint32_t(gl().max_texture_size()) + 1;
  // The byte count is right for this width, which leaves the texture size limit as the only reason
  // to refuse.
  const std::vector<uint8_t> wide(size_t{too_wide} * 4, 255);
  EXPECT_FALSE(upload_texture(state(), 65, {wide, too_wide, 1}));
  EXPECT_FALSE(frame().slots[65].filled);

  EXPECT_FALSE(upload_texture(state(), 128, {good, 2, 2}));
  free_texture(state(), 200);
  EXPECT_TRUE(log.contains("ERROR quorin::gfx upload: texture slot 128 is out of range (0..127)"));
  EXPECT_TRUE(log.contains("ERROR quorin::gfx free: texture slot 200 is out of range (0..127)"));

  // Freeing an empty slot is harmless.
  free_texture(state(), 66);
  // An emptied slot samples as white, so the tint alone sets the colour.
  rect(64, {0, 1, 0, 1}, {0, 0, 100, 100});
  // A draw may name a slot beyond 127; it comes out white and does not fail.
  rect(128 + 64, OPAQUE, {100, 0, 200, 100});
  const ReadbackImage image = draw_and_read();
  EXPECT_EQ(pixel(image, 50, 50), GREEN);
  EXPECT_EQ(pixel(image, 150, 50), WHITE);
}

TEST_F(Slots, ReuploadAndEmptyPictures) {
  const auto small = quadrant_picture();
  const auto big = make_picture(8, 4, [](uint32_t, uint32_t) { return BLUE; });
  ASSERT_TRUE(upload_texture(state(), 27, {small, 2, 2}));
  // The second picture has another size, so both the slot's size and its storage must follow it.
  ASSERT_TRUE(upload_texture(state(), 27, {big, 8, 4}));
  EXPECT_EQ(frame().slots[27].width, 8u);
  EXPECT_EQ(frame().slots[27].height, 4u);

  // 0 x 0: filled, transparent, size 0.
  ASSERT_TRUE(upload_texture(state(), 28, {{}, 0, 0}));
  // An empty picture counts as filled, unlike a refused one, which leaves the slot unfilled.
  EXPECT_TRUE(frame().slots[28].filled);
  EXPECT_EQ(frame().slots[28].width, 0u);

  rect(27, OPAQUE, {0, 0, 100, 100});
  rect(SLOT_WHITE, OPAQUE, {100, 0, 200, 100});
  // With alpha 0 the source weighs nothing and the destination counts in full, so the white
  // beneath must stay.
  rect(28, OPAQUE, {100, 0, 200, 100}, BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA);
  const ReadbackImage image = draw_and_read();
  EXPECT_EQ(pixel(image, 50, 50), BLUE);
  EXPECT_EQ(pixel(image, 150, 50), WHITE);

  // A picture of the same size rewrites the texture a drawn frame used; each frame shows its own.
  const auto green = make_picture(8, 4, [](uint32_t, uint32_t) { return GREEN; });
  ASSERT_TRUE(upload_texture(state(), 27, {green, 8, 4}));
  rect(27, OPAQUE, {0, 0, 100, 100});
  EXPECT_EQ(pixel(draw_and_read(), 50, 50), GREEN);
  // And an empty picture after a filled one of 1 x 1 storage's size stays transparent.
  const auto red = make_picture(1, 1, [](uint32_t, uint32_t) { return RED; });
  // Puts a red texel in the slot first. If the empty upload left it there, the last check would
  // find red over the white.
  ASSERT_TRUE(upload_texture(state(), 28, {red, 1, 1}));
  EXPECT_EQ(frame().slots[28].width, 1u);
  ASSERT_TRUE(upload_texture(state(), 28, {{}, 0, 0}));
  EXPECT_EQ(frame().slots[28].width, 0u);
  rect(SLOT_WHITE, OPAQUE, {100, 0, 200, 100});
  rect(28, OPAQUE, {100, 0, 200, 100}, BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA);
  EXPECT_EQ(pixel(draw_and_read(), 150, 50), WHITE);
}

TEST_F(Slots, OnlySkyLayersRepeat) {
  // Red, red, blue, blue: past u = 1 a repeating slot starts over in red, a clamping one stays blue.
  const auto bytes = make_picture(4, 1, [](uint32_t x, uint32_t) { return x < 2 ? RED : BLUE; });
  struct Case {
    uint32_t slot;
    bool repeats;
  };
  // The two cloud layers and the rain repeat; neighbouring slots and a face do not.
  const Case cases[] = {{30, true}, {31, true}, {37, true}, {40, false}, {0, false}, {33, false}, {38, false}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    ASSERT_TRUE(upload_texture(state(), cases[i].slot, {bytes, 4, 1}));
    const float y = 100.0f * float(i);
    // u runs from 0 to 2 across 1024 pixels, so the picture's right edge falls at x = 512. The
    // seven bands of 100 rows end at 700 and fit the frame.
    rect(cases[i].slot, OPAQUE, {0, y, 1024, y + 100}, BLEND_ONE, BLEND_ZERO, {0, 0, 2, 1});
  }
  const ReadbackImage image = draw_and_read();
  for (size_t i = 0; i < std::size(cases); ++i) {
    // The centre of pixel 589 has u = 589.5 / 512 = 1.151. Repeated, that is 0.61 texels into the
    // picture, between the centres of two red texels; clamped, it is the blue last texel.
    EXPECT_EQ(pixel(image, 589, uint32_t(100 * i + 50)), cases[i].repeats ? RED : BLUE) << cases[i].slot;
  }
}

}  // namespace
}  // namespace quorin::gfx::testing
