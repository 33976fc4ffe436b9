#include "imgload/decode_image.h"
#include "imgload/jpeg_decoder.h"
#include "picture_writer/picture_writer.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include "allocation_probe.h"

#include <cstdlib>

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
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 5] = h >> 8;
      jpeg[i + 6] = h & 0xFF;
      jpeg[i + 7] = w >> 8;
      jpeg[i + 8] = w & 0xFF;
      return jpeg;
    }
  }
  ADD_FAILURE() << "no SOF0 marker";
  return jpeg;
}

TEST(JpegDecoder, RefusedInputs) {
  const auto jpeg = *pw::encode_jpeg(gradient(32, 32, false));
  std::vector<uint8_t> cmyk;
  {
    std::vector<uint8_t> px(16 * 16 * 4, 0x40);
    tjhandle tj = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    ASSERT_EQ(tjCompress2(tj, px.data(), 16, 64, 16, TJPF_CMYK, &out, &size, TJSAMP_444, 90, 0), 0);
    cmyk.assign(out, out + size);
    tjFree(out);
    tjDestroy(tj);
  }
  struct {
    const char* label;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"not a JPEG", {'h', 'e', 'l', 'l', 'o'}},
      {"cut after the header", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 8)},
      {"CMYK", cmyk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_FALSE(decode_jpeg(c.bytes).has_value());
  }
}

TEST(JpegDecoder, HugeFrameRefusedBeforeAllocating) {
  const auto huge = with_frame_size(*pw::encode_jpeg(gradient(32, 32, false)), 65000, 65000);
  testing::reset_largest_allocation();
  EXPECT_FALSE(decode_jpeg(huge).has_value());
  EXPECT_LT(testing::largest_allocation(), size_t{1} << 20);
}

}  // namespace
}  // namespace quorin
