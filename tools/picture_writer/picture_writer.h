// Writes RGBA pictures as TGA (every form the engine's decoder reads) and JPEG. Used by the tests,
// the benchmarks and the sample-game build.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quorin::picture_writer {

struct RgbaPicture {
  std::vector<uint8_t> rgba;  // width * height * 4, rows top to bottom
  uint32_t width = 0;
  uint32_t height = 0;
};

// TGA image types the engine reads.
enum class TgaType : uint8_t { Raw = 2, RleColour = 10, RleGrey = 11 };

struct TgaFormat {
  TgaType type = TgaType::Raw;
  uint8_t bits_per_pixel = 32;  // 8 (grey, RLE only), 24 (BGR) or 32 (BGRA)
  bool top_left_origin = true;  // the descriptor bit only; rows are always written top to bottom
};

// The picture as a TGA file with no ID field and no colour map, so that pixel data starts at byte
// 18. Grey pixels take the luma of the colour. Width and height must fit 16 bits.
std::vector<uint8_t> encode_tga(const RgbaPicture& picture, const TgaFormat& format);

struct JpegFormat {
  int quality = 90;
  bool grey = false;        // a one-component JPEG
  bool arithmetic = false;  // arithmetic coding in place of Huffman coding
};

// None when libturbojpeg refuses the picture. The alpha channel is dropped.
std::optional<std::vector<uint8_t>> encode_jpeg(const RgbaPicture& picture, const JpegFormat& format = {});

// A CMYK JPEG stored without a colour transform, as Photoshop (Adobe segment, inverted samples) or
// a plain writer (no segment, samples as ink) leaves them. `samples` holds width * height * 4
// bytes, written as they are, at quality 100.
std::vector<uint8_t> encode_cmyk_jpeg(std::span<const uint8_t> samples, uint32_t width, uint32_t height,
                                      bool adobe_segment);

}  // namespace quorin::picture_writer
