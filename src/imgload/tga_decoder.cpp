#include "imgload/tga_decoder.h"

#include <cstring>

namespace quorin {
namespace {

constexpr size_t HEADER_SIZE = 18;

// Expands n stored pixels of p bytes into RGBA; p is the template argument so each loop is tight.
template <unsigned P>
void expand(const uint8_t* in, uint8_t* out, size_t n) {
  for (size_t i = 0; i < n; ++i, in += P, out += 4) {
    if constexpr (P == 1) {
      out[0] = out[1] = out[2] = in[0];
      out[3] = 255;
    } else {
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
      out[3] = P == 4 ? in[3] : 255;
    }
  }
}

void expand(unsigned p, const uint8_t* in, uint8_t* out, size_t n) {
  switch (p) {
    case 1: return expand<1>(in, out, n);
    case 3: return expand<3>(in, out, n);
    default: return expand<4>(in, out, n);
  }
}

bool decode_rle(unsigned p, const uint8_t* in, const uint8_t* end, uint8_t* out, uint64_t pixels) {
  uint64_t done = 0;
  while (done < pixels) {
    if (in == end) return false;
    const uint8_t c = *in++;
    const uint64_t n = (c & 0x7Fu) + 1;
    const uint64_t keep = n < pixels - done ? n : pixels - done;
    uint8_t* dst = out + done * 4;
    if (c & 0x80u) {
      if (static_cast<size_t>(end - in) < p) return false;
      uint8_t px[4];
      expand(p, in, px, 1);
      in += p;
      for (uint64_t i = 0; i < keep; ++i) std::memcpy(dst + i * 4, px, 4);
    } else {
      if (static_cast<uint64_t>(end - in) < n * p) return false;
      expand(p, in, dst, keep);
      in += n * p;
    }
    done += keep;
  }
  return true;
}

}  // namespace

std::optional<DecodedPicture> decode_tga(std::span<const uint8_t> bytes) {
  if (bytes.size() < HEADER_SIZE) return std::nullopt;
  const uint8_t type = bytes[2];
  const uint32_t width = bytes[12] | uint32_t(bytes[13]) << 8;
  const uint32_t height = bytes[14] | uint32_t(bytes[15]) << 8;
  const unsigned bits = bytes[16];
  const unsigned p = bits / 8;
  if (width == 0 || height == 0 || bits >= 40 || (p != 1 && p != 3 && p != 4)) return std::nullopt;
  if (type != 2 && type != 10 && type != 11) return std::nullopt;
  if (type == 2 && p == 1) return std::nullopt;

  // Refuse sizes the data could never fill before allocating: raw pixels take p bytes each, and an
  // RLE packet of at least 1 + p bytes yields at most 128 pixels.
  const uint64_t pixels = uint64_t{width} * height;
  const uint64_t data = bytes.size() - HEADER_SIZE;
  const uint64_t most = type == 2 ? data / p : data / (1 + p) * 128;
  if (pixels > most || pixels * 4 > MAX_PICTURE_BYTES) return std::nullopt;

  DecodedPicture pic;
  pic.width = width;
  pic.height = height;
  pic.rgba.resize(pixels * 4);
  const uint8_t* in = bytes.data() + HEADER_SIZE;
  if (type == 2) {
    expand(p, in, pic.rgba.data(), pixels);
  } else if (!decode_rle(p, in, bytes.data() + bytes.size(), pic.rgba.data(), pixels)) {
    return std::nullopt;
  }
  return pic;
}

}  // namespace quorin
