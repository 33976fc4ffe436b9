/*
 * Checks a read-back frame and its file extension before passing the pixels to the PNG writer.
 */
#include "engine/loop/screenshot.h"

#include "base/unicode.h"
#include "gfx/png_writer.h"

#include <span>

namespace quorin {

Status write_screenshot(const std::filesystem::path& path, const gfx::ReadbackImage& image) {
  // Widened first, so that large dimensions do not wrap in 32 bits; 4 bytes per pixel.
  const uint64_t size = uint64_t{image.width} * image.height * 4;
  if (size == 0 || image.bytes.size() < size) return Error("no frame was read back");
  const std::string extension = path.extension().string();
  if (ascii_lower(extension) != ".png") {
    return Error("unsupported picture format '" + extension + "' (use .png)");
  }
  return gfx::write_png(path, std::span(image.bytes).first(size), image.width, image.height);
}

}  // namespace quorin
