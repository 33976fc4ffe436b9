/*
 * Checks the TGA decoders with pictures from the test encoder and with small files built by hand.
 * A generated RGBA source goes through encode_tga and back, and the decoded pixels are compared
 * with what the depth can keep. The hand-built files join an 18-byte header to a few data bytes,
 * which reaches odd and broken input. Refusals are also measured with the allocation probe, which
 * has to be reset before the decode it judges. The last test goes through decode_image, where the
 * asset kind picks the decoder.
 */
#include "allocation_probe.h"
#include "imgload/decode_image.h"
#include "imgload/tga_decoder.h"
#include "picture_writer/picture_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace quorin {
namespace {

namespace pw = picture_writer;

// Builds the 18 bytes before the pixel data, sizes stored low byte first: a width of 300 becomes
// 0x2C, 0x01. Bytes not set here stay zero.
std::vector<uint8_t> header(uint8_t type, uint16_t w, uint16_t h, uint8_t bits, uint8_t descriptor = 0) {
  std::vector<uint8_t> b(18, 0);
  b[2] = type;
  b[12] = w & 0xFF;
  b[13] = w >> 8;
  b[14] = h & 0xFF;
  b[15] = h >> 8;
  b[16] = bits;
  b[17] = descriptor;
  return b;
}

std::vector<uint8_t> with(std::vector<uint8_t> head, std::initializer_list<uint8_t> data) {
  head.insert(head.end(), data);
  return head;
}

// Copies out the four RGBA bytes of pixel i; pixel 3 is bytes 12 to 15. There is no bounds check,
// so i must lie inside the picture.
std::vector<uint8_t> pixel(const DecodedPicture& pic, size_t i) {
  return {pic.rgba.begin() + i * 4, pic.rgba.begin() + i * 4 + 4};
}

// 7 x 5 with runs, single pixels and varied alpha, so that both packet kinds occur.
pw::RgbaPicture sample_picture() {
  pw::RgbaPicture pic{{}, 7, 5};
  for (uint32_t y = 0; y < pic.height; ++y) {
    for (uint32_t x = 0; x < pic.width; ++x) {
      // Row 1 is a run of seven equal pixels and row 3 starts with one of four; elsewhere red
      // changes by 30 at each step, which keeps neighbours different.
      const bool run = y == 1 || (y == 3 && x < 4);
      pic.rgba.push_back(run ? 200 : static_cast<uint8_t>(x * 30 + y));
      pic.rgba.push_back(run ? 10 : static_cast<uint8_t>(y * 40));
      pic.rgba.push_back(static_cast<uint8_t>(run ? 99 : 255 - x * 7));
      pic.rgba.push_back(static_cast<uint8_t>(run ? 128 : x * 20 + y * 3));
    }
  }
  return pic;
}

TEST(TgaDecoder, EveryTypeAndDepthDecodesToRgba) {
  const pw::RgbaPicture src = sample_picture();
  struct {
    pw::TgaType type;
    uint8_t bits;
  } forms[] = {{pw::TgaType::Raw, 24},       {pw::TgaType::Raw, 32},      {pw::TgaType::RleColour, 24},
               {pw::TgaType::RleColour, 32}, {pw::TgaType::RleColour, 8}, {pw::TgaType::RleGrey, 8},
               {pw::TgaType::RleGrey, 24},   {pw::TgaType::RleGrey, 32}};
  for (const auto& f : forms) {
    SCOPED_TRACE(::testing::Message() << "type " << int(f.type) << ", " << int(f.bits) << " bits");
    const auto bytes = pw::encode_tga(src, {f.type, f.bits});
    const auto pic = decode_tga(bytes);
    ASSERT_TRUE(pic.ok());
    ASSERT_EQ(pic->width, src.width);
    ASSERT_EQ(pic->height, src.height);
    for (size_t i = 0; i < size_t{src.width} * src.height; ++i) {
      const uint8_t* s = &src.rgba[i * 4];
      std::vector<uint8_t> want;
      if (f.bits == 8) {
        // The weights add up to 256, so the shift brings the sum back to a byte and white stays
        // 255. The run colour 200, 10, 99 gives 19771 >> 8 = 77.
        const auto g = static_cast<uint8_t>((s[0] * 77 + s[1] * 150 + s[2] * 29) >> 8);
        want = {g, g, g, 255};
      } else {
        // The depth alone decides what survives: 24 bits drops alpha, which must come back as 255,
        // and the grey types at 24 or 32 bits keep their colours.
        want = {s[0], s[1], s[2], f.bits == 32 ? s[3] : uint8_t{255}};
      }
      ASSERT_EQ(pixel(*pic, i), want) << "pixel " << i;
    }
  }
}

// Every packet length of both kinds, one after another: a run of L equal pixels, then L pixels that
// all differ, for L = 1 to 128 (16512 pixels), so that long stretches decode far from either end.
pw::RgbaPicture every_packet_length() {
  // The runs and the varied stretches each take 1 + 2 + ... + 128 = 8256 pixels, together 129 x
  // 128, so the picture is filled exactly.
  pw::RgbaPicture pic{{}, 129, 128};
  uint8_t v = 0;
  for (uint32_t length = 1; length <= 128; ++length) {
    const uint8_t r = v++;
    for (uint32_t i = 0; i < length; ++i) pic.rgba.insert(pic.rgba.end(), {r, 17, static_cast<uint8_t>(length), 77});
    for (uint32_t i = 0; i < length; ++i) {
      // Red counts up with i, so these pixels differ even at 24 bits, where alpha is lost.
      pic.rgba.insert(pic.rgba.end(),
                      {static_cast<uint8_t>(i), v, static_cast<uint8_t>(i * 7 + 3), static_cast<uint8_t>(i ^ v)});
    }
    ++v;
  }
  return pic;
}

TEST(TgaDecoder, LongRunLengthPicturesDecodeEveryPixel) {
  const pw::RgbaPicture src = every_packet_length();
  ASSERT_EQ(src.rgba.size(), size_t{src.width} * src.height * 4);
  for (const uint8_t bits : {24, 32}) {
    SCOPED_TRACE(::testing::Message() << int(bits) << " bits");
    const auto bytes = pw::encode_tga(src, {pw::TgaType::RleColour, bits});
    for (const bool portable : {false, true}) {
      SCOPED_TRACE(portable ? "portable walk" : "fastest walk");
      const auto pic = portable ? decode_tga_portable(bytes) : decode_tga(bytes);
      ASSERT_TRUE(pic.ok());
      for (size_t i = 0; i < size_t{src.width} * src.height; ++i) {
        const uint8_t* s = &src.rgba[i * 4];
        ASSERT_EQ(pixel(*pic, i), (std::vector<uint8_t>{s[0], s[1], s[2], bits == 32 ? s[3] : uint8_t{255}}))
            << "pixel " << i;
      }
    }
    // Cut anywhere, far from the end or just before it, the data no longer fills the picture.
    for (const size_t cut : {bytes.size() / 2, bytes.size() - 600, bytes.size() - 1}) {
      EXPECT_FALSE(decode_tga(std::span(bytes).first(cut))) << "cut to " << cut;
      EXPECT_FALSE(decode_tga_portable(std::span(bytes).first(cut))) << "cut to " << cut;
    }
  }
}

TEST(TgaDecoder, StoredOrderAndOddHeadersAsTheGameFilesExpect) {
  // BGR 10 20 30 is red 0x30, green 0x20, blue 0x10.
  const auto pic = decode_tga(with(header(2, 2, 2, 24), {0x10, 0x20, 0x30, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  ASSERT_TRUE(pic);
  EXPECT_EQ(pixel(*pic, 0), (std::vector<uint8_t>{0x30, 0x20, 0x10, 255}));
  EXPECT_EQ(pixel(*pic, 3), (std::vector<uint8_t>{9, 8, 7, 255}));

  // The ID field is not skipped: its bytes are read as pixels.
  auto id = with(header(2, 2, 1, 24), {'a', 'b', 'c', 'd', 'e', 6});
  // Claims a five-byte ID field. Two 24-bit pixels need all six data bytes, so a decoder that
  // skipped the field would run out of input.
  id[0] = 5;
  const auto id_pic = decode_tga(id);
  ASSERT_TRUE(id_pic);
  EXPECT_EQ(pixel(*id_pic, 0), (std::vector<uint8_t>{'c', 'b', 'a', 255}));

  // The origin bit changes nothing.
  const auto bottom = decode_tga(with(header(2, 1, 2, 24, 0x00), {1, 2, 3, 4, 5, 6}));
  const auto top = decode_tga(with(header(2, 1, 2, 24, 0x20), {1, 2, 3, 4, 5, 6}));
  ASSERT_TRUE(bottom && top);
  EXPECT_EQ(bottom->rgba, top->rgba);
  EXPECT_EQ(pixel(*top, 0), (std::vector<uint8_t>{3, 2, 1, 255}));
}

TEST(TgaDecoder, AcceptedEdges) {
  // Depths round down to whole bytes: 31 / 8 = 3 and 39 / 8 = 4. A packet's length is its low
  // seven bits plus one, so 0x89 is a run of 10 for a picture of 3 pixels and 0x02 a raw packet of
  // 3 for a picture of 1; what does not fit is dropped.
  struct {
    const char* label;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> first_pixel;
  } cases[] = {
      {"31 bits read as 3 bytes", with(header(2, 1, 1, 31), {1, 2, 3}), {3, 2, 1, 255}},
      {"39 bits read as 4 bytes", with(header(2, 1, 1, 39), {1, 2, 3, 4}), {3, 2, 1, 4}},
      {"trailing bytes after the pixels", with(header(2, 1, 1, 24), {1, 2, 3, 9, 9, 9, 9}), {3, 2, 1, 255}},
      {"trailing partial pixel", with(header(2, 1, 1, 32), {1, 2, 3, 4, 5, 6}), {3, 2, 1, 4}},
      {"final run longer than the picture", with(header(10, 3, 1, 24), {0x89, 1, 2, 3}), {3, 2, 1, 255}},
      {"final raw packet longer than the picture", with(header(11, 1, 1, 8), {0x02, 7, 8, 9}), {7, 7, 7, 255}},
      {"input after the last packet", with(header(11, 2, 1, 8), {0x81, 5, 0xFF, 0xFF}), {5, 5, 5, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto pic = decode_tga(c.bytes);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pixel(*pic, 0), c.first_pixel);
    // An overlong last packet must not make the picture larger than its header says.
    EXPECT_EQ(pic->rgba.size(), size_t{pic->width} * pic->height * 4);
  }
}

TEST(TgaDecoder, RefusedInputs) {
  const auto full = with(header(2, 2, 1, 24), {1, 2, 3, 4, 5, 6});
  struct {
    const char* label;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"17 bytes", std::vector<uint8_t>(full.begin(), full.begin() + 17)},
      {"header only", header(2, 1, 1, 24)},
      {"zero width", with(header(2, 0, 1, 24), {1, 2, 3})},
      {"zero height", with(header(2, 1, 0, 24), {1, 2, 3})},
      {"16 bits", with(header(2, 1, 1, 16), {1, 2, 3, 4})},
      {"40 bits", with(header(2, 1, 1, 40), {1, 2, 3, 4, 5})},
      {"type 3 grey", with(header(3, 1, 1, 8), {1})},
      {"type 1 colour-mapped", with(header(1, 1, 1, 8), {1})},
      {"type 2 with 8 bits", with(header(2, 1, 1, 8), {1})},
      {"type 2 one pixel short", with(header(2, 2, 1, 24), {1, 2, 3, 4, 5})},
      {"RLE without packets", header(10, 1, 1, 24)},
      {"RLE run cut in its pixel", with(header(10, 2, 1, 24), {0x81, 1, 2})},
      {"RLE raw packet cut", with(header(10, 2, 1, 24), {0x01, 1, 2, 3, 4})},
      {"RLE ends before the picture is full", with(header(10, 3, 1, 24), {0x81, 1, 2, 3})},
      {"65535 x 65535 raw with a few bytes", with(header(2, 65535, 65535, 32), {1, 2, 3, 4, 5, 6, 7, 8})},
      {"65535 x 65535 RLE with a few bytes", with(header(10, 65535, 65535, 32), {0xFF, 1, 2, 3, 4, 0xFF})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    testing::reset_largest_allocation();
    EXPECT_FALSE(decode_tga(c.bytes).ok());
    // 65535 x 65535 pixels at 4 bytes would take about 17 GB. Staying under 1 MiB shows that such
    // a claim was refused before a buffer was made for it; the reset above keeps earlier
    // allocations out of the reading.
    EXPECT_LT(testing::largest_allocation(), size_t{1} << 20);
  }
}

TEST(DecodeImage, KindChoosesTheDecoder) {
  // The same bytes pass or fail by the kind given, so the contents are not used to guess the
  // format.
  const auto tga = with(header(2, 1, 1, 24), {1, 2, 3});
  EXPECT_TRUE(decode_image(AssetKind::Tga, tga));
  EXPECT_FALSE(decode_image(AssetKind::Other, tga)) << "a valid picture under kind other";
  EXPECT_FALSE(decode_image(AssetKind::Ogg, tga));
  EXPECT_FALSE(decode_image(AssetKind::Jpg, tga));
}

}  // namespace
}  // namespace quorin
