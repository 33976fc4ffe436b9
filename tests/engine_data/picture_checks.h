// Reading pictures out of archives the way the engine does, and pixel access for the checks.
#pragma once

#include "archive/resource_archive.h"
#include "imgload/decoded_picture.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quorin::test {

// The entry decoded by the engine's own decoders, its kind taken from the archive entry.
std::optional<DecodedPicture> load_picture(const ResourceArchive& archive, std::string_view name);

struct Pixel {
  uint8_t r, g, b, a;
};

inline Pixel pixel_at(const DecodedPicture& p, uint32_t x, uint32_t y) {
  const uint8_t* q = &p.rgba[(size_t{y} * p.width + x) * 4];
  return {q[0], q[1], q[2], q[3]};
}

// Inclusive bounding box of the pixels for which `keep` holds, within a sub-rectangle.
struct Box {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool empty() const { return right < left; }
  float centre_x() const { return (float(left) + float(right)) / 2; }
  float centre_y() const { return (float(top) + float(bottom)) / 2; }
};

template <typename Keep>
Box bounding_box(const DecodedPicture& p, uint32_t x0, uint32_t y0, uint32_t w, uint32_t h, Keep keep) {
  Box box{int(w), int(h), -1, -1};
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      if (!keep(pixel_at(p, x0 + x, y0 + y))) continue;
      box.left = std::min(box.left, int(x));
      box.right = std::max(box.right, int(x));
      box.top = std::min(box.top, int(y));
      box.bottom = std::max(box.bottom, int(y));
    }
  }
  return box;
}

}  // namespace quorin::test
