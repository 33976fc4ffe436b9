#include "imgload/decode_image.h"
#include "imgload/jpeg_decoder.h"
#include "picture_writer/picture_writer.h"

#include <gtest/gtest.h>

#include "allocation_probe.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace quorin {
namespace {

namespace pw = picture_writer;

pw::RgbaPicture gradient(uint32_t w, uint32_t h, bool grey) {
  pw::RgbaPicture pic{{}, w, h};
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      const auto r = static_cast<uint8_t>(x * 255 / (w - 1));
      const auto g = static_cast<uint8_t>(y * 255 / (h - 1));
      const auto b = static_cast<uint8_t>((x + y) * 127 / (w + h));
      pic.rgba.insert(pic.rgba.end(), {r, grey ? r : g, grey ? r : b, 255});
    }
  }
  return pic;
}

TEST(JpegDecoder, ColourAndGreyRoundTripWithinTolerance) {
  for (bool grey : {false, true}) {
    SCOPED_TRACE(grey ? "grey" : "colour");
    const auto src = gradient(64, 48, grey);
    const auto jpeg = pw::encode_jpeg(src, {95, grey});
    ASSERT_TRUE(jpeg);
    const auto pic = decode_image(AssetKind::Jpg, *jpeg);
    ASSERT_TRUE(pic);
    ASSERT_EQ(pic->width, 64u);
    ASSERT_EQ(pic->height, 48u);
    ASSERT_EQ(pic->rgba.size(), src.rgba.size());
    int worst = 0;
    for (size_t i = 0; i < src.rgba.size(); i += 4) {
      for (size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(pic->rgba[i + c] - src.rgba[i + c]));
      ASSERT_EQ(pic->rgba[i + 3], 255);
      if (grey) {
        ASSERT_TRUE(pic->rgba[i] == pic->rgba[i + 1] && pic->rgba[i] == pic->rgba[i + 2]);
      }
    }
    EXPECT_LE(worst, 8);
  }
}

// Start-of-frame height and width sit 5 and 7 bytes after the SOF0 marker.
std::vector<uint8_t> with_frame_size(std::vector<uint8_t> jpeg, uint16_t w, uint16_t h) {
  for (size_t i = 0; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC9)) {
      jpeg[i + 5] = h >> 8;
      jpeg[i + 6] = h & 0xFF;
      jpeg[i + 7] = w >> 8;
      jpeg[i + 8] = w & 0xFF;
      return jpeg;
    }
  }
  ADD_FAILURE() << "no SOF0 or SOF9 marker";
  return jpeg;
}

std::vector<uint8_t> read_fixture(const char* name) {
  std::ifstream in(std::string(IMGLOAD_FIXTURES) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(JpegDecoder, RefusedInputsGiveTheDecodersReason) {
  const auto jpeg = *pw::encode_jpeg(gradient(32, 32, false));
  struct {
    const char* label;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"empty", {}, "empty"},
      {"not a JPEG", {'h', 'e', 'l', 'l', 'o'}, "JPEG"},
      {"cut inside the header", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 8), "JPEG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto pic = decode_jpeg(c.bytes);
    ASSERT_FALSE(pic.ok());
    EXPECT_NE(pic.error().full().find(c.reason), std::string::npos) << pic.error().full();
  }
}

// A file cut or damaged inside its scan still shows the rows before the damage, the decoder's
// complaint carried along so that the loader can name it.
TEST(JpegDecoder, DamagedScanDecodesWhatItCanWithAWarning) {
  const auto source = gradient(64, 64, false);
  const auto jpeg = *pw::encode_jpeg(source, {90, false});
  const auto whole = decode_jpeg(jpeg);
  ASSERT_TRUE(whole);
  EXPECT_TRUE(whole->warning.empty());

  std::vector<uint8_t> cut(jpeg.begin(), jpeg.begin() + jpeg.size() * 3 / 4);
  std::vector<uint8_t> scrambled = jpeg;
  for (size_t i = jpeg.size() * 3 / 4; i < jpeg.size() - 2; i += 7) scrambled[i] = 0xFF;
  for (const auto& [label, bytes] : {std::pair{"cut", cut}, std::pair{"scrambled", scrambled}}) {
    SCOPED_TRACE(label);
    const auto pic = decode_jpeg(bytes);
    ASSERT_TRUE(pic) << pic.error().full();
    EXPECT_FALSE(pic->warning.empty());
    ASSERT_EQ(pic->rgba.size(), whole->rgba.size());
    // The first MCU row (16 lines) lies well before the damage.
    EXPECT_TRUE(std::equal(pic->rgba.begin(), pic->rgba.begin() + 64 * 16 * 4, whole->rgba.begin()));
  }
}

TEST(JpegDecoder, HugeFrameRefusedBeforeAllocating) {
  const auto small = *pw::encode_jpeg(gradient(32, 32, false));
  // A few hundred bytes claiming 11000 x 11000 (a bomb that would decode to 480 MB of grey), and a
  // frame above the picture limit.
  for (const uint16_t side : {11000, 65000}) {
    SCOPED_TRACE(side);
    testing::reset_largest_allocation();
    const auto pic = decode_jpeg(with_frame_size(small, side, side));
    EXPECT_FALSE(pic.ok());
    EXPECT_LT(testing::largest_allocation(), size_t{1} << 20);
    EXPECT_FALSE(probe_image(AssetKind::Jpg, with_frame_size(small, side, side)).ok());
  }
  // The least a real picture takes: one flat colour at low quality is still well within the bound.
  pw::RgbaPicture flat{std::vector<uint8_t>(size_t{1024} * 1024 * 4, 128), 1024, 1024};
  const auto flat_jpeg = *pw::encode_jpeg(flat, {10, false});
  const auto size = probe_image(AssetKind::Jpg, flat_jpeg);
  ASSERT_TRUE(size) << size.error().full() << " (" << flat_jpeg.size() << " bytes)";
  EXPECT_EQ(size->width, 1024u);
}

// Arithmetic coding packs a flat picture of any size into a couple of hundred bytes, far below the
// byte floor that catches Huffman-coded bombs; only the picture limit bounds those frames.
TEST(JpegDecoder, ArithmeticCodedFramesLoadBelowTheHuffmanFloor) {
  constexpr uint32_t SIDE = 2048;
  const pw::RgbaPicture flat{std::vector<uint8_t>(size_t{SIDE} * SIDE * 4, 128), SIDE, SIDE};
  for (const bool grey : {false, true}) {
    SCOPED_TRACE(grey ? "grey" : "colour");
    const auto jpeg = *pw::encode_jpeg(flat, {75, grey, true});
    EXPECT_LT(jpeg.size(), size_t{SIDE / 8} * (SIDE / 8) / 32);
    const auto pic = decode_jpeg(jpeg);
    ASSERT_TRUE(pic) << pic.error().full() << " (" << jpeg.size() << " bytes)";
    EXPECT_EQ(pic->width, SIDE);
    EXPECT_TRUE(pic->warning.empty()) << pic->warning;
    EXPECT_NEAR(pic->rgba[size_t{SIDE} * SIDE * 2 + 4], 128, 1);

    EXPECT_FALSE(decode_jpeg(with_frame_size(jpeg, 65000, 65000)).ok());
  }
  // The same few hundred bytes in Huffman coding, claiming 11000 x 11000, stay refused.
  const pw::RgbaPicture small{std::vector<uint8_t>(size_t{64} * 64 * 4, 90), 64, 64};
  const auto bomb = decode_jpeg(with_frame_size(*pw::encode_jpeg(small, {90, false}), 11000, 11000));
  ASSERT_FALSE(bomb.ok());
  EXPECT_NE(bomb.error().full().find("truncated"), std::string::npos) << bomb.error().full();
}

TEST(JpegDecoder, SidesAboveTheGpuLimitRefusedBeforeDecoding) {
  const auto jpeg = *pw::encode_jpeg(gradient(64, 32, false));
  testing::reset_largest_allocation();
  const auto refused = decode_image(AssetKind::Jpg, jpeg, {}, 63);
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().full().find("64x32"), std::string::npos) << refused.error().full();
  EXPECT_LT(testing::largest_allocation(), size_t{64} * 32 * 4);
  EXPECT_TRUE(decode_image(AssetKind::Jpg, jpeg, {}, 64));
}

TEST(JpegDecoder, CmykMatchesImageMagicksConversion) {
  const auto jpeg = read_fixture("cmyk_adobe.jpg");
  const auto expected = read_fixture("cmyk_adobe.rgb");
  ASSERT_FALSE(jpeg.empty());
  ASSERT_EQ(expected.size(), 16u * 16 * 3);
  const auto pic = decode_image(AssetKind::Jpg, jpeg);
  ASSERT_TRUE(pic) << pic.error().full();
  ASSERT_EQ(pic->width, 16u);
  ASSERT_EQ(pic->height, 16u);
  int worst = 0;
  for (size_t p = 0; p < 16 * 16; ++p) {
    for (size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(pic->rgba[p * 4 + c] - expected[p * 3 + c]));
    ASSERT_EQ(pic->rgba[p * 4 + 3], 255);
  }
  EXPECT_LE(worst, 1);
}

// The Adobe segment decides how samples read: inverted (255 no ink) with it, ink amounts without.
TEST(JpegDecoder, CmykSamplesReadByTheAdobeSegment) {
  // Flat 8 x 8 blocks of one colour each, so that quality 100 keeps the samples within a level.
  const uint8_t ink[][4] = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 205, 140, 55}, {0, 0, 0, 255}};
  const uint8_t rgb[][3] = {{255, 255, 255}, {0, 255, 255}, {200, 40, 90}, {0, 0, 0}};
  for (const bool adobe : {true, false}) {
    SCOPED_TRACE(adobe ? "Adobe, inverted" : "plain");
    std::vector<uint8_t> samples;
    for (uint32_t y = 0; y < 8; ++y) {
      for (const auto& colour : ink) {
        for (uint32_t x = 0; x < 8; ++x) {
          for (const uint8_t v : colour) samples.push_back(adobe ? 255 - v : v);
        }
      }
    }
    const auto pic = decode_image(AssetKind::Jpg, pw::encode_cmyk_jpeg(samples, 32, 8, adobe));
    ASSERT_TRUE(pic) << pic.error().full();
    for (size_t k = 0; k < 4; ++k) {
      const uint8_t* px = &pic->rgba[(4 * 32 + k * 8 + 4) * 4];
      for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(px[c], rgb[k][c], 2) << "colour " << k << " channel " << c;
      EXPECT_EQ(px[3], 255);
    }
  }
}

}  // namespace
}  // namespace quorin
