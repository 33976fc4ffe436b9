/*
 * Collects the quads of for_each_glyph into a list, reserving one slot per byte, which is never
 * too few.
 */
#include "ui/glyph_layout.h"

namespace quorin::ui {

std::vector<GlyphQuad> layout_text(float x, float y, std::string_view text, float scale) {
  std::vector<GlyphQuad> glyphs;
  glyphs.reserve(text.size());
  for_each_glyph(x, y, text, scale, [&](const GlyphQuad& g) { glyphs.push_back(g); });
  return glyphs;
}

}  // namespace quorin::ui
