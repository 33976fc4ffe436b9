// The conversion as it was first written, per pixel in f32: the yardstick the fixed-point one is held
// to (colours) and measured against (speed).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "video/ycbcr_to_rgba.h"

namespace quorin::video::reference {

// Resizes rgba to the region and writes opaque pixels row by row. Each one looks up its own luma
// and chroma samples, so the source layout needs no special cases.
inline void float_ycbcr_to_rgba(const YCbCrPicture& picture, const PictureRegion& region,
                                std::vector<std::uint8_t>& rgba) {
  const auto to_byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f)); };
  // Only the flat index is bounded, not the column: a negative index reads byte 0, one past the
  // data gives null, and a column beyond the row's end runs on into the following bytes.
  const auto at = [](const PlaneView& p, std::int64_t row, std::int64_t col) -> const std::uint8_t* {
    std::int64_t index = p.offset + row * p.stride + col;
    if (index < 0) index = 0;
    return index < static_cast<std::int64_t>(p.data.size()) ? &p.data[static_cast<std::size_t>(index)] : nullptr;
  };
  const std::uint32_t w = region.width;
  const std::uint32_t h = region.height;
  rgba.resize(std::size_t{w} * h * 4);
  // Luma columns per chroma sample, in whole numbers: 1030 / 343 gives 3. Both max calls keep
  // empty planes from causing a division by zero.
  const std::uint32_t hdiv = std::max(1u, picture.y.width / std::max(1u, picture.cb.width));
  const std::uint32_t vdiv = std::max(1u, picture.y.height / std::max(1u, picture.cb.height));
  std::uint8_t* out = rgba.data();
  for (std::uint32_t y = 0; y < h; ++y) {
    const std::int64_t r = std::int64_t{y} + region.y;
    for (std::uint32_t x = 0; x < w; ++x) {
      const std::int64_t c = std::int64_t{x} + region.x;
      const std::uint8_t* ys = at(picture.y, r, c);
      const std::uint8_t* cbs = at(picture.cb, r / vdiv, c / hdiv);
      const std::uint8_t* crs = at(picture.cr, r / vdiv, c / hdiv);
      // A missing luma sample counts as 128: (128 - 16) * 1.164 = 130.368, which truncates to grey
      // 130.
      const float yv = ys ? (static_cast<float>(*ys) - 16.0f) * 1.164f : 130.368f;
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

}  // namespace quorin::video::reference
