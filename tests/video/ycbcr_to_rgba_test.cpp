#include <gtest/gtest.h>

#include <array>

#include "video/ycbcr_to_rgba.h"

namespace quorin::video {
namespace {

using Pixel = std::array<std::uint8_t, 4>;

Pixel pixel_at(const std::vector<std::uint8_t>& rgba, std::uint32_t width, std::uint32_t x, std::uint32_t y) {
  const std::size_t i = (std::size_t{y} * width + x) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

PlaneView plane(const std::vector<std::uint8_t>& data, std::uint32_t w, std::uint32_t h) {
  return {data, w, h, static_cast<std::int64_t>(w), 0};
}

TEST(YCbCrToRgba, Bt601VideoRangeValues) {
  struct Case {
    std::uint8_t y, cb, cr;
    Pixel rgba;
  };
  // Expected bytes follow the f32 formulas, truncated after clamping.
  const Case cases[] = {
      {16, 128, 128, {0, 0, 0, 255}},         // video black
      {235, 128, 128, {254, 254, 254, 255}},  // video white
      {0, 128, 128, {0, 0, 0, 255}},          // below black clamps
      {81, 90, 240, {254, 0, 0, 255}},        // red
      {41, 240, 110, {0, 0, 255, 255}},       // blue
      {100, 150, 100, {53, 111, 142, 255}},   // every term counts: Y' 97.776, Cb' 22, Cr' -28
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << int{c.y} << "," << int{c.cb} << "," << int{c.cr});
    const std::vector<std::uint8_t> y{c.y}, cb{c.cb}, cr{c.cr};
    std::vector<std::uint8_t> out;
    ycbcr_to_rgba({plane(y, 1, 1), plane(cb, 1, 1), plane(cr, 1, 1)}, {0, 0, 1, 1}, out);
    EXPECT_EQ(pixel_at(out, 1, 0, 0), c.rgba);
  }
}

// Luma is flat at 16 so the colour of each pixel shows which chroma sample it read.
TEST(YCbCrToRgba, ChromaSamplesCoverTheirBlock) {
  const std::vector<std::uint8_t> luma(16, 16);
  // 4:2:0: one Cr sample per 2 x 2 block.
  const std::vector<std::uint8_t> cb420(4, 128), cr420{128, 160, 192, 224};
  std::vector<std::uint8_t> out;
  ycbcr_to_rgba({plane(luma, 4, 4), plane(cb420, 2, 2), plane(cr420, 2, 2)}, {0, 0, 4, 4}, out);
  for (std::uint32_t y = 0; y < 4; ++y) {
    for (std::uint32_t x = 0; x < 4; ++x) {
      const float cr = cr420[(y / 2) * 2 + x / 2] - 128.0f;
      EXPECT_EQ(pixel_at(out, 4, x, y)[0], static_cast<std::uint8_t>(1.596f * cr)) << x << "," << y;
    }
  }
  // 4:4:4: each sample once.
  std::vector<std::uint8_t> cr444(16);
  for (std::size_t i = 0; i < 16; ++i) cr444[i] = static_cast<std::uint8_t>(128 + i * 8);
  const std::vector<std::uint8_t> cb444(16, 128);
  ycbcr_to_rgba({plane(luma, 4, 4), plane(cb444, 4, 4), plane(cr444, 4, 4)}, {0, 0, 4, 4}, out);
  for (std::uint32_t i = 0; i < 16; ++i) {
    EXPECT_EQ(pixel_at(out, 4, i % 4, i / 4)[0], static_cast<std::uint8_t>(1.596f * (i * 8.0f))) << i;
  }
}

TEST(YCbCrToRgba, RegionStartsAtItsOffsets) {
  // Luma value = 16 + 10 * (row * 8 + column), so each output pixel names its source sample.
  std::vector<std::uint8_t> luma(8 * 6);
  for (std::size_t i = 0; i < luma.size(); ++i) luma[i] = static_cast<std::uint8_t>(16 + (i % 20));
  const std::vector<std::uint8_t> chroma(4 * 3, 128);
  std::vector<std::uint8_t> out;
  ycbcr_to_rgba({plane(luma, 8, 6), plane(chroma, 4, 3), plane(chroma, 4, 3)}, {3, 2, 4, 3}, out);
  ASSERT_EQ(out.size(), 4u * 3u * 4u);
  for (std::uint32_t y = 0; y < 3; ++y) {
    for (std::uint32_t x = 0; x < 4; ++x) {
      const float yv = (luma[(y + 2) * 8 + x + 3] - 16.0f) * 1.164f;
      EXPECT_EQ(pixel_at(out, 4, x, y)[1], static_cast<std::uint8_t>(yv)) << x << "," << y;
    }
  }
}

TEST(YCbCrToRgba, BottomUpPlanesReadTopRowFirst) {
  // Memory holds the bottom row first; offset points at the top row and the stride walks back.
  const std::vector<std::uint8_t> luma{200, 200, 16, 16};  // bottom row bright, top row black
  const std::vector<std::uint8_t> chroma{128};
  const PlaneView y{luma, 2, 2, -2, 2};
  std::vector<std::uint8_t> out;
  ycbcr_to_rgba({y, plane(chroma, 1, 1), plane(chroma, 1, 1)}, {0, 0, 2, 2}, out);
  EXPECT_EQ(pixel_at(out, 2, 0, 0)[0], 0);
  EXPECT_EQ(pixel_at(out, 2, 1, 1)[0], static_cast<std::uint8_t>((200 - 16) * 1.164f));
}

TEST(YCbCrToRgba, SamplesOutsideThePlanesReadAsNeutralGrey) {
  const std::vector<std::uint8_t> luma(4, 16), chroma{200};
  std::vector<std::uint8_t> out;
  // A 2 x 2 plane read through a 3 x 3 region: the third row lies beyond the data.
  ycbcr_to_rgba({plane(luma, 2, 2), plane(chroma, 1, 1), plane(chroma, 1, 1)}, {0, 0, 3, 3}, out);
  EXPECT_EQ(pixel_at(out, 3, 0, 2), (Pixel{130, 130, 130, 255}));
  // An empty plane set gives a grey picture, not a crash.
  const std::vector<std::uint8_t> none;
  ycbcr_to_rgba({plane(none, 0, 0), plane(none, 0, 0), plane(none, 0, 0)}, {5, 5, 2, 1}, out);
  EXPECT_EQ(pixel_at(out, 2, 1, 0), (Pixel{130, 130, 130, 255}));
}

}  // namespace
}  // namespace quorin::video
