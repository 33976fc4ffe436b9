#include "video/ycbcr_to_rgba.h"

#include <algorithm>

namespace quorin::video {

namespace {

// Y = 128 in video range.
constexpr float MISSING_LUMA = 130.368f;

std::uint8_t to_byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f)); }

struct PlaneReader {
  const PlaneView& plane;
  std::int64_t size = static_cast<std::int64_t>(plane.data.size());

  // Negative indices read the first byte: the decoder's planes never produce them for valid headers.
  const std::uint8_t* at(std::int64_t row, std::int64_t col) const {
    std::int64_t index = plane.offset + row * plane.stride + col;
    if (index < 0) index = 0;
    return index < size ? &plane.data[static_cast<std::size_t>(index)] : nullptr;
  }
};

}  // namespace

void ycbcr_to_rgba(const YCbCrPicture& picture, const PictureRegion& region, std::vector<std::uint8_t>& rgba) {
  const std::uint32_t w = region.width;
  const std::uint32_t h = region.height;
  rgba.resize(std::size_t{w} * h * 4);
  const std::uint32_t hdiv = std::max(1u, picture.y.width / std::max(1u, picture.cb.width));
  const std::uint32_t vdiv = std::max(1u, picture.y.height / std::max(1u, picture.cb.height));
  const PlaneReader luma{picture.y};
  const PlaneReader cb{picture.cb};
  const PlaneReader cr{picture.cr};
  std::uint8_t* out = rgba.data();
  for (std::uint32_t y = 0; y < h; ++y) {
    const std::int64_t r = std::int64_t{y} + region.y;
    for (std::uint32_t x = 0; x < w; ++x) {
      const std::int64_t c = std::int64_t{x} + region.x;
      const std::uint8_t* ys = luma.at(r, c);
      const std::uint8_t* cbs = cb.at(r / vdiv, c / hdiv);
      const std::uint8_t* crs = cr.at(r / vdiv, c / hdiv);
      const float yv = ys ? (static_cast<float>(*ys) - 16.0f) * 1.164f : MISSING_LUMA;
      const float u = cbs ? static_cast<float>(*cbs) - 128.0f : 0.0f;
      const float v = crs ? static_cast<float>(*crs) - 128.0f : 0.0f;
      out[0] = to_byte(yv + 1.596f * v);
      out[1] = to_byte(yv - 0.392f * u - 0.813f * v);
      out[2] = to_byte(yv + 2.017f * u);
      out[3] = 255;
      out += 4;
    }
  }
}

}  // namespace quorin::video
