// Where the caption lines of a frame stand on the logical screen, with their optional backdrop.
#pragma once

#include "ui/caption_layout.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quorin::ui {

inline constexpr float LARGE_CAPTION_SCALE = 1.5f;
inline constexpr float CAPTION_BOX_OPACITY = 0.65f;

struct PlacedCaption {
  std::string_view text;  // the line's text
  float x = 0;
  float top = 0;  // logical units, y down
  float scale = 1;
  float alpha = 1;
  std::optional<std::array<float, 4>> box;  // x0, y0, x1, y1 of the dark backdrop
};

// `large` is LARGE_SUBTITLES, `boxed` SUBTITLE_BOX. Large lines are re-spaced 24 units apart from
// the lowest; blank lines get no box.
std::vector<PlacedCaption> place_captions(const std::vector<CaptionLine>& lines, bool large, bool boxed);

// One line of place_captions; `lowest` is the smallest y of the frame's lines.
PlacedCaption place_caption(const CaptionLine& line, float lowest, bool large, bool boxed);

// Calls f(PlacedCaption) per line, as place_captions places them, without building a list: captions
// are placed every frame.
template <typename F>
void for_each_placed_caption(std::span<const CaptionLine> lines, bool large, bool boxed, F&& f) {
  if (lines.empty()) return;
  float lowest = lines.front().y;
  for (const CaptionLine& line : lines) lowest = std::min(lowest, line.y);
  for (const CaptionLine& line : lines) f(place_caption(line, lowest, large, boxed));
}

}  // namespace quorin::ui
