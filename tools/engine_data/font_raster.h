// Glyph coverage from a TrueType font through FreeType, for the bitmap font and for lettering in
// the procedural pictures.
#pragma once

#include "base/error.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace quorin::engine_data {

struct GlyphBitmap {
  int width = 0, rows = 0;
  int left = 0;                   // pen position to the first column, in pixels
  int top = 0;                    // baseline to the first row, in pixels (positive upward)
  float advance = 0;              // pen advance in pixels
  std::vector<uint8_t> coverage;  // width * rows, top row first
};

class FontFace {
 public:
  // "open font {path}" caused by FreeType's error number.
  static Result<FontFace> open(const std::filesystem::path& path);

  FontFace(FontFace&&) noexcept;
  FontFace& operator=(FontFace&&) noexcept;
  ~FontFace();

  // The glyph at an em size of `pixel_size` pixels, anti-aliased; none when the font lacks the
  // character (its replacement glyph would only mislead).
  std::optional<GlyphBitmap> render(char32_t code, uint32_t pixel_size) const;

  // Pen advance of a whole line of text, in pixels.
  float measure(const std::u32string& text, uint32_t pixel_size) const;

 private:
  struct Impl;
  explicit FontFace(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace quorin::engine_data
