// Where the caption lines of a frame stand on the logical screen, with their optional backdrop.
#pragma once

#include "ui/caption_layout.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace quorin::ui {

inline constexpr float LARGE_CAPTION_SCALE = 1.5f;
inline constexpr float CAPTION_BOX_OPACITY = 0.65f;

struct PlacedCaption {
  std::string text;
  float x = 0;
  float top = 0;  // logical units, y down
  float scale = 1;
  float alpha = 1;
  std::optional<std::array<float, 4>> box;  // x0, y0, x1, y1 of the dark backdrop
};

// `large` is LARGE_SUBTITLES, `boxed` SUBTITLE_BOX. Large lines are re-spaced 24 units apart from
// the lowest; blank lines get no box.
std::vector<PlacedCaption> place_captions(const std::vector<CaptionLine>& lines, bool large, bool boxed);

}  // namespace quorin::ui
