// Screenshots read back as RGBA rows for pixel checks.
#pragma once

#include <png.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace quorin::testing {

struct Image {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;

  std::array<uint8_t, 3> at(uint32_t x, uint32_t y) const {
    const size_t i = (size_t{y} * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
};

// An empty image when the file is missing or not a PNG.
inline Image read_png(const std::filesystem::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Image out;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return out;
  image.format = PNG_FORMAT_RGBA;
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) return {};
  out.width = image.width;
  out.height = image.height;
  return out;
}

// Mean colour of a block of the screenshot.
inline std::array<double, 3> mean(const Image& image, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
  std::array<double, 3> sum{};
  for (uint32_t y = y0; y < y1; ++y) {
    for (uint32_t x = x0; x < x1; ++x) {
      const auto c = image.at(x, y);
      for (size_t i = 0; i < 3; ++i) sum[i] += c[i];
    }
  }
  for (double& s : sum) s /= double((x1 - x0) * (y1 - y0));
  return sum;
}

// Pixels of a block whose colour leans to cyan: a choice list's lines, a hovered menu row.
inline size_t cyan_pixels(const Image& image, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
  size_t n = 0;
  for (uint32_t y = y0; y < y1; ++y) {
    for (uint32_t x = x0; x < x1; ++x) {
      const auto p = image.at(x, y);
      if (p[1] > p[0] + 40 && p[2] > p[0] + 40) ++n;
    }
  }
  return n;
}

inline double distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

}  // namespace quorin::testing
