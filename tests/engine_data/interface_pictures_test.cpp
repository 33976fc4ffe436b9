// What the engine's drawing code assumes of the pictures in quorin.res, checked on the archive the
// build wrote and through the engine's own decoders.
#include "picture_checks.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace quorin::test {
namespace {

const ResourceArchive& engine_res() {
  static const ResourceArchive archive = [] {
    auto opened = open_resource_archive(ENGINE_RES_PATH);
    if (!opened) {
      ADD_FAILURE() << opened.error().full();
      std::abort();
    }
    return std::move(opened).value();
  }();
  return archive;
}

DecodedPicture picture(std::string_view name) {
  auto p = load_picture(engine_res(), name);
  EXPECT_TRUE(p) << name;
  return p ? std::move(*p) : DecodedPicture{};
}

TEST(InterfacePictures, EveryPictureQrInitLoadsDecodesAtItsSize) {
  struct Case {
    const char* name;
    uint32_t width, height;
  };
  // The logo and black.jpg fill the 1024 x 640 scene 1:1; pointers are 64 x 64.
  const Case cases[] = {
      {"qr_logo.tga", 1024, 640}, {"font_def.tga", 512, 512}, {"cursor_def.tga", 64, 64},
      {"wait_def.tga", 64, 64},   {"rain_def.tga", 256, 256}, {"black.jpg", 1024, 640},
      {"clouds1.tga", 512, 512},  {"clouds2.tga", 512, 512},  {"gradient.tga", 8, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = load_picture(engine_res(), c.name);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width, c.width);
    EXPECT_EQ(p->height, c.height);
  }
}

// Glyph body: the light, nearly opaque pixels (the dark halo around them is left out).
bool body(Pixel p) { return p.a > 160 && p.r > 170 && p.g > 170 && p.b > 170; }
bool anything(Pixel p) { return p.a > 0; }

class FontSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    font = picture("font_def.tga");
    ASSERT_EQ(font.width, font.height);
    ASSERT_EQ(font.width % 16, 0u);
    cell = font.width / 16;
  }
  // Byte b is in column b % 16 and row b / 16, row 0 at the top of the picture.
  Box glyph(uint8_t b, bool (*keep)(Pixel) = body) const {
    return bounding_box(font, (b % 16) * cell, (b / 16) * cell, cell, cell, keep);
  }
  DecodedPicture font;
  uint32_t cell = 0;
};

TEST_F(FontSheet, PrintableLatin1HasAGlyphAndControlsAndSpacesAreBlank) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const bool blank =
        b <= 0x20 || b == 0x7F || b == 0xA0 || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
    if (blank) {
      EXPECT_TRUE(glyph(uint8_t(b), anything).empty());
    } else if (b < 0x80 || b >= 0xA0) {
      EXPECT_FALSE(glyph(uint8_t(b)).empty());
    }
  }
}

TEST_F(FontSheet, GlyphsStayInsideTheirCellsWithABlankBorder) {
  // Linear filtering reads half a texel past the cell's edge, so the edge texels must be clear;
  // ink on the next line in means a glyph was cut off.
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const Box all = glyph(uint8_t(b), anything);
    if (all.empty()) continue;
    EXPECT_GE(all.left, 1);
    EXPECT_GE(all.top, 1);
    EXPECT_LE(all.right, int(cell) - 2);
    EXPECT_LE(all.bottom, int(cell) - 2);
    const Box ink = glyph(uint8_t(b));
    if (ink.empty()) continue;
    EXPECT_GE(ink.top, 2);
    EXPECT_LE(ink.bottom, int(cell) - 3);
  }
}

TEST_F(FontSheet, GlyphsSitInTheTenUnitAdvance) {
  // Cells are 16 units wide but text advances 10 units, so a glyph centred elsewhere than 5 units
  // in would crowd one neighbour and leave a gap to the other.
  const float unit = float(cell) / 16;
  for (int b = 0x21; b < 0x7F; ++b) {
    if (!std::isalnum(b)) continue;  // punctuation sits where its shape belongs
    SCOPED_TRACE(std::string(1, char(b)));
    const Box ink = glyph(uint8_t(b));
    EXPECT_NEAR(ink.centre_x(), 5 * unit, 1.2f * unit);
    EXPECT_LE(float(ink.right), 10.5f * unit);
  }
}

TEST_F(FontSheet, InkIsALittleBelowWhite) {
  // A hovered menu row is the same text again in half-strong cyan, added on top: on pure white
  // glyphs it would not show.
  uint8_t brightest = 0;
  for (uint32_t i = 0; i < font.width * font.height; ++i) {
    const Pixel q = pixel_at(font, i % font.width, i / font.width);
    if (q.a == 255) brightest = std::max({brightest, q.r, q.g, q.b});
  }
  EXPECT_GE(brightest, 190);
  EXPECT_LE(brightest, 225);
}

TEST_F(FontSheet, LettersShareOneBaselineAndStandUpright) {
  const Box cap_a = glyph('A'), small_a = glyph('a'), g = glyph('g'), h = glyph('H'), under = glyph('_');
  EXPECT_NEAR(cap_a.bottom, small_a.bottom, 1);
  EXPECT_NEAR(h.bottom, small_a.bottom, 1);
  EXPECT_LT(cap_a.top, small_a.top);    // capitals are taller, so not flipped
  EXPECT_GT(g.bottom, small_a.bottom);  // descenders hang below the baseline
  EXPECT_GT(under.bottom, h.bottom);
  // The baseline lies in the lower part of the 16-unit line, as captions expect text to.
  EXPECT_GT(float(h.bottom), float(cell) * 0.6f);
  EXPECT_LT(float(h.bottom), float(cell) * 0.85f);
}

TEST(InterfacePictures, PointerHotSpotsAreTheShapeCentres) {
  // The default pointer is drawn 24 units up-left of the mouse, the wait pointer 32.
  struct Case {
    const char* name;
    float hot_spot;
  };
  for (const Case& c : {Case{"cursor_def.tga", 24}, Case{"wait_def.tga", 32}}) {
    SCOPED_TRACE(c.name);
    const DecodedPicture p = picture(c.name);
    const Box shape = bounding_box(p, 0, 0, p.width, p.height, anything);
    EXPECT_NEAR(shape.centre_x(), c.hot_spot - 0.5f, 1.0f);
    EXPECT_NEAR(shape.centre_y(), c.hot_spot - 0.5f, 1.0f);
    // Transparent around the shape, so the frame shows through.
    EXPECT_EQ(pixel_at(p, 0, 0).a, 0);
    EXPECT_EQ(pixel_at(p, p.width - 1, p.height - 1).a, 0);
  }
}

// Mean colour-and-alpha step between two columns (or rows), for seam checks.
double step(const DecodedPicture& p, bool columns, uint32_t a, uint32_t b) {
  const uint32_t n = columns ? p.height : p.width;
  double sum = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const Pixel u = columns ? pixel_at(p, a, i) : pixel_at(p, i, a);
    const Pixel v = columns ? pixel_at(p, b, i) : pixel_at(p, i, b);
    sum += std::abs(u.r - v.r) + std::abs(u.g - v.g) + std::abs(u.b - v.b) + std::abs(u.a - v.a);
  }
  return sum / n;
}

TEST(InterfacePictures, RepeatedSkyLayersTileWithoutASeam) {
  // Clouds and rain are sampled with a repeating sampler across the sky dome.
  for (const char* name : {"clouds1.tga", "clouds2.tga", "rain_def.tga"}) {
    SCOPED_TRACE(name);
    const DecodedPicture p = picture(name);
    for (bool columns : {true, false}) {
      const uint32_t last = (columns ? p.width : p.height) - 1;
      const double inside = std::max(step(p, columns, last / 2, last / 2 + 1), step(p, columns, 1, 2));
      EXPECT_LE(step(p, columns, last, 0), 2 * inside + 2);
    }
  }
}

TEST(InterfacePictures, CloudsAreWhiteAndShapedByAlpha) {
  // The engine tints them with the ambience's cloud colour, so they must not carry one.
  const DecodedPicture p = picture("clouds1.tga");
  int clear = 0, dense = 0;
  for (uint32_t i = 0; i < p.width * p.height; ++i) {
    const Pixel q = pixel_at(p, i % p.width, i / p.width);
    EXPECT_GE(std::min({q.r, q.g, q.b}), 190);
    clear += q.a < 20;
    dense += q.a > 235;
  }
  EXPECT_GT(clear, 0);
  EXPECT_GT(dense, 0);
}

TEST(InterfacePictures, GradientRisesToOpaqueWhereItMeetsTheFloor) {
  // Drawn on the side walls from the top (v 0) to the floor (v 1), the floor itself opaque.
  const DecodedPicture p = picture("gradient.tga");
  EXPECT_EQ(pixel_at(p, 0, 0).a, 0);
  EXPECT_EQ(pixel_at(p, 0, p.height - 1).a, 255);
  for (uint32_t y = 1; y < p.height; ++y) {
    EXPECT_GE(pixel_at(p, 0, y).a, pixel_at(p, 0, y - 1).a) << y;
    const Pixel q = pixel_at(p, p.width - 1, y);
    EXPECT_EQ(q.r + q.g + q.b, 3 * 255) << y;
  }
}

TEST(InterfacePictures, LogoAndBlackLeaveTheFrameBlackAroundThem) {
  // The logo is added onto the black frame: its background must add nothing.
  const DecodedPicture logo = picture("qr_logo.tga");
  for (auto [x, y] : {std::pair{0u, 0u}, {1023u, 0u}, {0u, 639u}, {1023u, 639u}}) {
    const Pixel q = pixel_at(logo, x, y);
    EXPECT_EQ(q.r + q.g + q.b, 0);
  }
  const DecodedPicture black = picture("black.jpg");
  for (uint32_t i = 0; i < black.width * black.height; i += 97) {
    const Pixel q = pixel_at(black, i % black.width, i / black.width);
    EXPECT_LE(q.r + q.g + q.b, 6);
    EXPECT_EQ(q.a, 255);
  }
}

}  // namespace
}  // namespace quorin::test
