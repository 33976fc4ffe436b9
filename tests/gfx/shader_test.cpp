#include "gl_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quorin::gfx::testing {
namespace {

constexpr Color OPAQUE{1, 1, 1, 1};

// 64 x 64: dark grey left of x = 32, light grey right of it, one dark texel in the light half.
std::vector<uint8_t> edge_picture() {
  return make_picture(64, 64, [](uint32_t x, uint32_t y) -> Rgba {
    if (x == 48 && y == 16) return {51, 51, 51, 255};
    return x < 32 ? Rgba{51, 51, 51, 255} : Rgba{204, 204, 204, 255};
  });
}

// Draws slot 27 over the whole 1024 x 768 frame (16 x 12 magnification), with or without FSR.
ReadbackImage draw_magnified(GlTest& test, GpuState& state, bool fsr) {
  state.frame.fsr_enabled = fsr;
  state.frame.push_screen_rect(SLOT_ZOOM, BLEND_ONE, BLEND_ZERO, OPAQUE, {0, 0, 1024, 768}, {0, 0, 1, 1});
  present_frame(state, false);
  return read_back_frame(state);
}

// Pixels of a row whose red value lies strictly inside (lo, hi): the width of a blurred edge.
int transition_width(const ReadbackImage& image, uint32_t y, int lo, int hi) {
  int n = 0;
  for (uint32_t x = 0; x < image.width; ++x) {
    const int r = pixel(image, x, y)[0];
    if (r > lo && r < hi) ++n;
  }
  return n;
}

using Easu = GlTest;

TEST_F(Easu, MagnifiedPictureIsSharperAtEdgesAndEqualOnFlatAreas) {
  const auto bytes = edge_picture();
  ASSERT_TRUE(upload_texture(state(), SLOT_ZOOM, {bytes, 64, 64}));
  const ReadbackImage bilinear = draw_magnified(*this, state(), false);
  const ReadbackImage easu = draw_magnified(*this, state(), true);

  // Flat areas, including the picture's own borders where the taps are clamped: the same picture.
  for (uint32_t y : {0u, 5u, 384u, 700u, 767u}) {
    for (uint32_t x : {0u, 3u, 200u, 400u, 600u, 1000u, 1023u}) {
      for (size_t c = 0; c < 3; ++c) {
        EXPECT_NEAR(pixel(easu, x, y)[c], pixel(bilinear, x, y)[c], 1) << x << "," << y;
      }
    }
  }
  // A flat neighbourhood comes out exact.
  EXPECT_EQ(pixel(easu, 100, 384)[0], 51);
  EXPECT_EQ(pixel(easu, 900, 600)[0], 204);
  // No overshoot anywhere: every pixel stays within the picture's own range.
  for (uint32_t y = 0; y < easu.height; y += 7) {
    for (uint32_t x = 0; x < easu.width; ++x) {
      const int r = pixel(easu, x, y)[0];
      ASSERT_GE(r, 51) << x << "," << y;
      ASSERT_LE(r, 204) << x << "," << y;
    }
  }
  // The edge at x = 512 is narrower than the bilinear ramp.
  const int soft = transition_width(bilinear, 500, 60, 195);
  const int sharp = transition_width(easu, 500, 60, 195);
  EXPECT_GT(soft, 8);
  EXPECT_LT(sharp, soft);
}

TEST_F(Easu, MinifiedPictureDrawsLikeThePlainShader) {
  const auto bytes = edge_picture();
  ASSERT_TRUE(upload_texture(state(), SLOT_ZOOM, {bytes, 64, 64}));
  auto draw_small = [&](bool fsr) {
    frame().fsr_enabled = fsr;
    rect(SLOT_ZOOM, OPAQUE, {10, 10, 42, 42});
    return draw_and_read();
  };
  const ReadbackImage plain = draw_small(false);
  const ReadbackImage easu = draw_small(true);
  EXPECT_EQ(plain.bytes, easu.bytes);
}

using Blit = GlTest;

TEST_F(Blit, BoostAndSharpeningApplyOnlyToTheWindow) {
  rect(SLOT_WHITE, {1, 0, 0, 1}, {0, 0, 1024, 100});                // red band on top
  rect(SLOT_WHITE, {0.25f, 0.25f, 0.25f, 1}, {0, 100, 1024, 768});  // flat grey
  rect(SLOT_WHITE, {0.75f, 0.75f, 0.75f, 1}, {512, 400, 1024, 768});
  present_frame(state(), false);

  // Sharpness 0 and no boost: the frame unchanged, alpha 1, the right way up.
  const std::vector<uint8_t> same = read_window(0, 0);
  const ReadbackImage frame_image = read_back_frame(state());
  ASSERT_EQ(same.size(), frame_image.bytes.size());
  EXPECT_EQ(same, frame_image.bytes);
  EXPECT_EQ(pixel(same, 1024, 10, 10), (Rgba{255, 0, 0, 255}));

  // Boost 1 doubles and saturates.
  const std::vector<uint8_t> boosted = read_window(1, 0);
  EXPECT_NEAR(pixel(boosted, 1024, 100, 300)[0], 128, 1);
  EXPECT_EQ(pixel(boosted, 1024, 800, 600)[0], 255);

  // Sharpening leaves flat areas alone and steepens edges: across a 0.25 | 0.75 step the lobe is
  // -1/12 x 0.8 x 0.875 (noise factor), giving 0.212 and 0.788.
  const std::vector<uint8_t> sharp = read_window(0, FSR_SHARPNESS);
  EXPECT_NEAR(pixel(sharp, 1024, 100, 300)[0], 64, 1);
  EXPECT_NEAR(pixel(sharp, 1024, 800, 600)[0], 191, 1);
  const Rgba outside = pixel(sharp, 1024, 511, 600);
  const Rgba inside = pixel(sharp, 1024, 512, 600);
  EXPECT_NEAR(outside[0], 54, 1);
  EXPECT_NEAR(inside[0], 201, 1);
  EXPECT_EQ(outside[3], 255);
}

TEST_F(Blit, SharpeningReadsTheFrameWhenTheWindowHasAnotherSize) {
  // The frame target is resized ahead of the window, as between the two frames around a resize.
  resize_surface(state(), 1024, 640);
  rect(SLOT_WHITE, {1, 0, 0, 1}, {0, 0, 1024, 100});
  rect(SLOT_WHITE, {0.25f, 0.25f, 0.25f, 1}, {0, 100, 1024, 768});
  present_frame(state(), false);

  const std::vector<uint8_t> plain = read_window(0, 0);
  const std::vector<uint8_t> sharp = read_window(0, FSR_SHARPNESS);
  // Flat areas above and below the band's edge look the same sharpened or not.
  for (uint32_t y : {20u, 100u, 160u, 400u, 760u}) {
    EXPECT_EQ(pixel(sharp, 1024, 300, y), pixel(plain, 1024, 300, y)) << "window row " << y;
  }
}

}  // namespace
}  // namespace quorin::gfx::testing
