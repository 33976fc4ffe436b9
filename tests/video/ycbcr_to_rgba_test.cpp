#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>

#include "decode_pictures.h"
#include "float_conversion.h"
#include "theora_writer/theora_writer.h"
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

// The fixed-point conversion may differ from the float formula by one step per channel, no more.
// Returns how many bytes differ at all; fails on the first byte that differs by more.
std::size_t expect_near_float(const YCbCrPicture& picture, const PictureRegion& region) {
  std::vector<std::uint8_t> fixed, floating;
  ycbcr_to_rgba(picture, region, fixed);
  reference::float_ycbcr_to_rgba(picture, region, floating);
  EXPECT_EQ(fixed.size(), floating.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < std::min(fixed.size(), floating.size()); ++i) {
    if (fixed[i] == floating[i]) continue;
    ++differing;
    if (std::abs(int{fixed[i]} - int{floating[i]}) > 1) {
      ADD_FAILURE() << "pixel " << i / 4 << " channel " << i % 4 << ": " << int{fixed[i]} << " against "
                    << int{floating[i]};
      break;
    }
  }
  return differing;
}

TEST(YCbCrToRgba, WithinOneOfTheFloatFormulaForEveryValue) {
  // One 4:4:4 picture per Cr value: luma across, Cb down.
  std::vector<std::uint8_t> luma(256 * 256), cb(256 * 256), cr(256 * 256);
  for (std::size_t i = 0; i < luma.size(); ++i) {
    luma[i] = static_cast<std::uint8_t>(i % 256);
    cb[i] = static_cast<std::uint8_t>(i / 256);
  }
  std::size_t differing = 0;
  for (int v = 0; v < 256; ++v) {
    std::fill(cr.begin(), cr.end(), static_cast<std::uint8_t>(v));
    differing += expect_near_float({plane(luma, 256, 256), plane(cb, 256, 256), plane(cr, 256, 256)}, {0, 0, 256, 256});
    if (HasFailure()) return;
  }
  // Rounding apart the two agree: a systematic offset would show up as a large share.
  EXPECT_LT(differing, 256u * 256u * 256u * 3u / 100u);
}

// Plane layouts that take every path of the conversion, filled with noise.
TEST(YCbCrToRgba, WithinOneOfTheFloatFormulaForAnyLayout) {
  struct Case {
    const char* name;
    std::uint32_t w, h, cw, ch;
    PictureRegion region;
    bool bottom_up = false;
  };
  const Case cases[] = {
      {"4:2:0", 64, 32, 32, 16, {0, 0, 64, 32}},
      {"4:2:0 odd offsets and width", 64, 32, 32, 16, {3, 5, 57, 20}},
      {"4:2:0 even offset, odd width", 64, 32, 32, 16, {2, 1, 33, 9}},
      {"4:2:2", 48, 16, 24, 16, {1, 0, 46, 16}},
      {"4:4:4", 40, 24, 40, 24, {7, 3, 30, 20}},
      {"chroma a third wide", 30, 12, 10, 4, {1, 0, 29, 12}},
      {"wider than a run of the expansion", 1030, 4, 343, 4, {0, 0, 1030, 4}},
      {"bottom-up 4:2:0", 32, 16, 16, 8, {1, 1, 30, 14}, true},
      {"region past the planes' end", 32, 16, 16, 8, {4, 10, 32, 10}},
      {"region past the planes' end, bottom-up", 32, 16, 16, 8, {4, 2, 32, 20}, true},
  };
  std::mt19937 noise(17);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> luma(std::size_t{c.w} * c.h), cb(std::size_t{c.cw} * c.ch), cr(cb.size());
    for (auto* bytes : {&luma, &cb, &cr}) {
      for (auto& b : *bytes) b = static_cast<std::uint8_t>(noise());
    }
    auto view = [&](const std::vector<std::uint8_t>& data, std::uint32_t w, std::uint32_t h) {
      PlaneView p = plane(data, w, h);
      if (c.bottom_up) {
        p.stride = -p.stride;
        p.offset = std::int64_t{h - 1} * w;
      }
      return p;
    };
    expect_near_float({view(luma, c.w, c.h), view(cb, c.cw, c.ch), view(cr, c.cw, c.ch)}, c.region);
  }
}

TEST(YCbCrToRgba, WithinOneOfTheFloatFormulaOnDecodedFrames) {
  namespace tw = theora_writer;
  const tw::ClipSpec specs[] = {
      {.width = 1024, .height = 640, .frames = 2},
      {.width = 61, .height = 37, .pic_x = 3, .pic_y = 5, .frames = 2},
      {.width = 64, .height = 48, .pic_x = 1, .frames = 2, .chroma = tw::Chroma::Full444},
  };
  for (const auto& spec : specs) {
    SCOPED_TRACE(::testing::Message() << spec.width << "x" << spec.height);
    const int pictures = reference::decode_pictures(
        tw::moving_bars(spec),
        [&](const YCbCrPicture& picture, const PictureRegion& region) { expect_near_float(picture, region); });
    EXPECT_EQ(pictures, 2);
  }
}

}  // namespace
}  // namespace quorin::video
