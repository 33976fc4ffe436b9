// PNG encoding of RGBA8 pictures (screenshots).
#pragma once

#include "base/error.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace quorin::gfx {

// Rows from the top, 4 bytes per pixel; the byte count must be width x height x 4 and both sizes
// at least 1.
Result<std::string> encode_png(std::span<const uint8_t> rgba, uint32_t width, uint32_t height);

// Encodes and writes the file atomically (a failed write leaves any previous file intact).
Status write_png(const std::filesystem::path& path, std::span<const uint8_t> rgba, uint32_t width, uint32_t height);

}  // namespace quorin::gfx
