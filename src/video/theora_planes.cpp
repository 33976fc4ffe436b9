/*
 * Describes a decoder plane as a byte span plus the offset of its top row, without copying pixels.
 */
#include "video/theora_planes.h"

namespace quorin::video {

PlaneView plane_view(const th_img_plane& plane) {
  PlaneView view;
  view.width = plane.width > 0 ? static_cast<std::uint32_t>(plane.width) : 0;
  view.height = plane.height > 0 ? static_cast<std::uint32_t>(plane.height) : 0;
  view.stride = plane.stride;
  if (plane.data == nullptr || view.width == 0 || view.height == 0) return view;
  const std::int64_t step = plane.stride < 0 ? -std::int64_t{plane.stride} : plane.stride;
  // With height 3, width 20 and stride -32, last_row is 64: the span starts 64 bytes before the
  // top row and holds 84 bytes, and offset 64 leads back to that row.
  const std::int64_t last_row = std::int64_t{view.height - 1} * step;
  const std::size_t bytes = static_cast<std::size_t>(last_row) + view.width;
  // Bottom-up rows: the lowest address is the last row.
  const std::uint8_t* base = plane.stride < 0 ? plane.data - last_row : plane.data;
  view.data = {base, bytes};
  view.offset = plane.stride < 0 ? last_row : 0;
  return view;
}

}  // namespace quorin::video
