/*
 * Writes pictures as PNG files and decodes them with libpng to compare them with the source bytes,
 * and checks that mismatched sizes are refused. One test takes its picture from a real GL frame;
 * the other needs no display.
 */
#include "gfx/png_writer.h"

#include "gl_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <png.h>

namespace quorin::gfx::testing {
namespace {

struct DecodedPng {
  std::vector<uint8_t> bytes;
  uint32_t width = 0, height = 0;
};

// Returns an empty picture of size 0 on failure, so the caller's size checks fail.
DecodedPng decode(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  DecodedPng out;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
  // The format must be set after the header is read and before PNG_IMAGE_SIZE, which depends on
  // it.
  image.format = PNG_FORMAT_RGBA;
  out.bytes.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.bytes.data(), 0, nullptr)) return {};
  out.width = image.width;
  out.height = image.height;
  return out;
}

using Screenshot = GlTest;

TEST_F(Screenshot, PngHoldsTheReadBackPixelsTopFirst) {
  rect(SLOT_WHITE, {1, 0, 0, 1}, {0, 0, 1024, 200});
  rect(SLOT_WHITE, {0, 0, 1, 1}, {0, 568, 1024, 768});
  rect(SLOT_WHITE, {0, 1, 0, 0.5f}, {300, 300, 400, 400}, BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA);
  const ReadbackImage image = draw_and_read();

  quorin::testing::TempDir dir;
  // The test does not create the "shots" directory; write_png has to.
  const auto path = dir / "shots" / "frame.png";
  ASSERT_TRUE(write_png(path, image.bytes, image.width, image.height));
  const DecodedPng png = decode(path);
  EXPECT_EQ(png.width, 1024u);
  EXPECT_EQ(png.height, 768u);
  EXPECT_EQ(png.bytes, image.bytes);
  EXPECT_EQ(pixel(png.bytes, 1024, 0, 0), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(pixel(png.bytes, 1024, 0, 767), (Rgba{0, 0, 255, 255}));
}

TEST(PngWriter, RefusesSizesThatDoNotMatchTheBytes) {
  const std::vector<uint8_t> bytes(16);
  EXPECT_TRUE(encode_png(bytes, 2, 2));
  EXPECT_EQ(encode_png(bytes, 3, 2).error().full(), "cannot encode a 3x2 picture from 16 bytes");
  // Zero bytes do match 0 x 0, yet an empty picture is refused.
  EXPECT_FALSE(encode_png({}, 0, 0));
  quorin::testing::TempDir dir;
  EXPECT_FALSE(write_png(dir / "x.png", bytes, 4, 4));
  // A refused picture must not leave a file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "x.png"));
}

}  // namespace
}  // namespace quorin::gfx::testing
