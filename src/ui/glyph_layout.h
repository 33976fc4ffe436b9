// Bitmap-font text: one 16 x 16-unit glyph per Latin-1 byte from a 16 x 16 grid of cells,
// advancing 10 units, so neighbouring cells overlap.
#pragma once

#include "base/game_text.h"

#include <array>
#include <string_view>
#include <vector>

namespace quorin::ui {

inline constexpr float GLYPH_SIZE = 16.0f;     // logical units at scale 1
inline constexpr float GLYPH_ADVANCE = 10.0f;  // logical units at scale 1
inline constexpr float FONT_GRID = 16.0f;      // cells across and down

struct GlyphQuad {
  std::array<float, 4> rect;  // x0, y0, x1, y1 in logical units, y down
  std::array<float, 4> uv;    // s0, t0, s1, t1 of the glyph's cell
};

// The cell of a byte: column b mod 16, row b div 16, row 0 at the top.
inline std::array<float, 4> glyph_cell(unsigned char byte) {
  const float s = static_cast<float>(byte & 15u) / FONT_GRID;
  const float t = static_cast<float>(byte >> 4u) / FONT_GRID;
  return {s, t, s + 1.0f / FONT_GRID, t + 1.0f / FONT_GRID};
}

// Calls f(GlyphQuad) for each glyph of `text`, as layout_text lays them out, without copying the
// text: the menu pages draw their rows every frame.
template <typename F>
void for_each_glyph(float x, float y, std::string_view text, float scale, F&& f) {
  const float size = GLYPH_SIZE * scale;
  for (size_t i = 0; i < text.size();) {
    const char32_t cp = next_character(text, i);
    f(GlyphQuad{{x, y, x + size, y + size}, glyph_cell(cp <= 0xFF ? static_cast<unsigned char>(cp) : '?')});
    x += GLYPH_ADVANCE * scale;
  }
}

// The glyphs of `text` (display text, converted to Latin-1 with '?' for what it cannot hold) with
// the first glyph's top-left at (x, y).
std::vector<GlyphQuad> layout_text(float x, float y, std::string_view text, float scale);

}  // namespace quorin::ui
