#include "ui/glyph_layout.h"

namespace quorin::ui {

std::array<float, 4> glyph_cell(unsigned char byte) {
  const float s = static_cast<float>(byte & 15u) / FONT_GRID;
  const float t = static_cast<float>(byte >> 4u) / FONT_GRID;
  return {s, t, s + 1.0f / FONT_GRID, t + 1.0f / FONT_GRID};
}

std::vector<GlyphQuad> layout_text(float x, float y, std::string_view text, float scale) {
  std::vector<GlyphQuad> glyphs;
  glyphs.reserve(text.size());
  for_each_glyph(x, y, text, scale, [&](const GlyphQuad& g) { glyphs.push_back(g); });
  return glyphs;
}

}  // namespace quorin::ui
