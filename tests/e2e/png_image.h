// Screenshots read back as RGBA rows for pixel checks.
#pragma once

#include <png.h>

#include <array>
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

}  // namespace quorin::testing
