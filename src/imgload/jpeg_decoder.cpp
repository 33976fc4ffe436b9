#include "imgload/jpeg_decoder.h"

#include <fmt/format.h>
#include <turbojpeg.h>

#include <cstring>
#include <memory>
#include <string>

namespace quorin {
namespace {

struct TjDeleter {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using TjHandle = std::unique_ptr<void, TjDeleter>;

// Generous: eight times below the quarter byte that even a flat block takes in Huffman coding.
// Arithmetic coding has no such floor: a flat picture takes about 200 bytes at any size, so those
// frames are bounded by the picture limit alone.
constexpr uint64_t BLOCKS_PER_BYTE = 32;

// Calls `visit(marker, at, length)` for each segment before the first scan, `at` the offset of its
// 0xFF; stops at the first for which it answers true and answers whether there was one.
template <typename Visit>
bool find_segment(std::span<const uint8_t> bytes, Visit visit) {
  size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (bytes[at] != 0xFF) return false;
    const uint8_t marker = bytes[at + 1];
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return false;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      at += 2;
      continue;
    }
    const size_t length = size_t{bytes[at + 2]} << 8 | bytes[at + 3];
    if (visit(marker, at, length)) return true;
    at += 2 + length;
  }
  return false;
}

// Photoshop and libjpeg (so ImageMagick and PIL) store CMYK inverted, 255 meaning no ink, and mark
// it with an APP14 "Adobe" segment before the first scan.
bool has_adobe_marker(std::span<const uint8_t> bytes) {
  return find_segment(bytes, [&](uint8_t marker, size_t at, size_t length) {
    return marker == 0xEE && length >= 7 && at + 9 <= bytes.size() && std::memcmp(&bytes[at + 4], "Adobe", 5) == 0;
  });
}

// Start-of-frame markers 0xC9 to 0xCF but 0xCC (which defines the coding's conditioning).
bool is_arithmetic_coded(std::span<const uint8_t> bytes) {
  return find_segment(
      bytes, [](uint8_t marker, size_t, size_t) { return marker >= 0xC9 && marker <= 0xCF && marker != 0xCC; });
}

struct Header {
  PictureSize size;
  int colorspace = 0;
};

Error turbo_error(void* tj) { return Error(tjGetErrorStr2(tj)); }

Result<Header> read_header(void* tj, std::span<const uint8_t> bytes) {
  if (bytes.empty()) return Error("the JPEG file is empty");
  int width = 0, height = 0, subsamp = 0, colorspace = 0;
  if (tjDecompressHeader3(tj, bytes.data(), static_cast<unsigned long>(bytes.size()), &width, &height, &subsamp,
                          &colorspace) != 0) {
    return turbo_error(tj);
  }
  if (width <= 0 || height <= 0) return Error(fmt::format("JPEG of {}x{} pixels is empty", width, height));
  const PictureSize size{static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
  const uint64_t blocks = (uint64_t{size.width} + 7) / 8 * ((uint64_t{size.height} + 7) / 8);
  if (bytes.size() < blocks / BLOCKS_PER_BYTE && !is_arithmetic_coded(bytes)) {
    return Error(fmt::format("JPEG of {}x{} pixels is truncated: {} bytes cannot hold its {} blocks", width, height,
                             bytes.size(), blocks));
  }
  if (size.rgba_bytes() > MAX_PICTURE_BYTES) {
    return Error(
        fmt::format("JPEG of {}x{} pixels is above the {} MiB picture limit", width, height, MAX_PICTURE_BYTES >> 20));
  }
  return Header{size, colorspace};
}

uint8_t times(unsigned a, unsigned b) { return static_cast<uint8_t>((a * b + 127) / 255); }

void cmyk_to_rgba(PixelBuffer& pixels, bool inverted) {
  const uint8_t flip = inverted ? 0 : 255;
  for (size_t i = 0; i < pixels.size(); i += 4) {
    const unsigned k = pixels[i + 3] ^ flip;
    pixels[i] = times(pixels[i] ^ flip, k);
    pixels[i + 1] = times(pixels[i + 1] ^ flip, k);
    pixels[i + 2] = times(pixels[i + 2] ^ flip, k);
    pixels[i + 3] = 255;
  }
}

}  // namespace

Result<PictureSize> probe_jpeg(std::span<const uint8_t> bytes) {
  TjHandle tj(tjInitDecompress());
  if (!tj) return Error("libturbojpeg could not start");
  auto header = read_header(tj.get(), bytes);
  if (!header) return std::move(header).error();
  return header->size;
}

Result<CheckedPicture> decode_jpeg(std::span<const uint8_t> bytes, PixelBuffer spare) {
  TjHandle tj(tjInitDecompress());
  if (!tj) return Error("libturbojpeg could not start");
  auto header = read_header(tj.get(), bytes);
  if (!header) return std::move(header).error();
  const bool cmyk = header->colorspace == TJCS_CMYK || header->colorspace == TJCS_YCCK;

  CheckedPicture pic;
  pic.width = header->size.width;
  pic.height = header->size.height;
  pic.rgba = reuse_buffer(std::move(spare), header->size.rgba_bytes());
  const auto w = static_cast<int>(pic.width), h = static_cast<int>(pic.height);
  // A warning (data cut short, a bad Huffman code, a stray byte) still fills every row, the part
  // it could not decode grey; an error leaves rows unwritten, so the picture is refused.
  if (tjDecompress2(tj.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), pic.rgba.data(), w, w * 4, h,
                    cmyk ? TJPF_CMYK : TJPF_RGBA, 0) != 0) {
    if (tjGetErrorCode(tj.get()) != TJERR_WARNING) return turbo_error(tj.get());
    pic.warning = tjGetErrorStr2(tj.get());
  }
  if (cmyk) cmyk_to_rgba(pic.rgba, has_adobe_marker(bytes));
  return pic;
}

}  // namespace quorin
