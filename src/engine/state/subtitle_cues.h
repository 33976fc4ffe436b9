// Loaded subtitles and the clock they run on.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quorin {

struct SubtitleCue {
  float start = 0.0f;  // seconds after loading
  float end = 0.0f;    // kept, never used for display
  std::string text;
};

struct SubtitleCues {
  std::optional<size_t> shown_index;
  std::vector<SubtitleCue> cues;                               // file order
  std::optional<std::chrono::steady_clock::time_point> clock;  // none: no subtitles running
};

}  // namespace quorin
