#include "ui/glyph_layout.h"

#include "base/game_text.h"

#include <string>

namespace quorin::ui {

std::array<float, 4> glyph_cell(unsigned char byte) {
  const float s = static_cast<float>(byte & 15u) / FONT_GRID;
  const float t = static_cast<float>(byte >> 4u) / FONT_GRID;
  return {s, t, s + 1.0f / FONT_GRID, t + 1.0f / FONT_GRID};
}

std::vector<GlyphQuad> layout_text(float x, float y, std::string_view text, float scale) {
  const std::string bytes = string_to_latin1(text);
  std::vector<GlyphQuad> glyphs;
  glyphs.reserve(bytes.size());
  const float size = GLYPH_SIZE * scale;
  for (const char b : bytes) {
    glyphs.push_back({{x, y, x + size, y + size}, glyph_cell(static_cast<unsigned char>(b))});
    x += GLYPH_ADVANCE * scale;
  }
  return glyphs;
}

}  // namespace quorin::ui
