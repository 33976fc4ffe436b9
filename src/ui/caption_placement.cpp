/*
 * Converts caption lines measured up from the bottom into screen positions measured down from the
 * top. The lowest line is found first, because large captions count their rows from it; each line
 * is then placed on its own.
 */
#include "ui/caption_placement.h"

#include "base/game_text.h"
#include "base/unicode.h"
#include "ui/glyph_layout.h"

#include <algorithm>
#include <cmath>

namespace quorin::ui {

std::vector<PlacedCaption> place_captions(const std::vector<CaptionLine>& lines, bool large, bool boxed) {
  std::vector<PlacedCaption> out;
  out.reserve(lines.size());
  for_each_placed_caption(lines, large, boxed, [&](const PlacedCaption& placed) { out.push_back(placed); });
  return out;
}

PlacedCaption place_caption(const CaptionLine& line, float lowest, bool large, bool boxed) {
  const float g = large ? LARGE_CAPTION_SCALE : 1.0f;
  const size_t n = character_count(line.text);
  const float width = GLYPH_ADVANCE * static_cast<float>(n) * g;
  PlacedCaption placed{line.text, 0, 0, g, line.alpha, std::nullopt};
  if (large) {
    // Lines come 16 units apart, so y values 8, 24 and 40 give rows 0, 1 and 2, with tops at 738,
    // 714 and 690.
    const float row = std::round((line.y - lowest) / 16.0f);
    placed.x = (1024.0f - width) / 2.0f;
    placed.top = 762.0f - 24.0f * (row + 1.0f);
  } else {
    placed.x = 513.0f - GLYPH_ADVANCE * static_cast<float>(n / 2);
    placed.top = 768.0f - line.y - 16.0f;
  }
  if (boxed && !trim_unicode_whitespace(line.text).empty()) {
    // Glyphs are wider than their advance: the last one reaches 6 * g past `width`, within the 8 *
    // g margin.
    placed.box = std::array<float, 4>{placed.x - 8.0f, placed.top - 1.0f, placed.x + width + 8.0f * g,
                                      placed.top + 16.0f * g + 1.0f};
  }
  return placed;
}

}  // namespace quorin::ui
