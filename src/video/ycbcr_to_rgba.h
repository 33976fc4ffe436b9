// Converts one decoded Y'CbCr picture to RGBA8 with BT.601 video-range coefficients.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quorin::video {

// One plane as the decoder lays it out: sample (r, c) sits at offset + r * stride + c in `data`.
// The stride may be negative (rows stored bottom-up).
struct PlaneView {
  std::span<const std::uint8_t> data;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::int64_t stride = 0;
  std::int64_t offset = 0;
};

struct YCbCrPicture {
  PlaneView y, cb, cr;
};

// The region is width x height from (x, y) of the coded frame.
struct PictureRegion {
  std::uint32_t x = 0, y = 0, width = 0, height = 0;
};

// Writes width * height * 4 bytes, rows from the top. Samples outside a plane read as mid grey (luma)
// or no colour (chroma), so a region that overruns the planes still gives a whole picture.
void ycbcr_to_rgba(const YCbCrPicture& picture, const PictureRegion& region, std::vector<std::uint8_t>& rgba);

}  // namespace quorin::video
