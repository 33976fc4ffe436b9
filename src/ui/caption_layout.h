// The feedback caption: its line breaks, display time and fades.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorin::ui {

using CaptionClock = std::chrono::steady_clock;

inline constexpr size_t CAPTION_MAX_BYTES = 399;

struct CaptionState {
  std::vector<std::string> lines;  // the text's final words at index 0; empty: no caption
  CaptionClock::time_point shown_at{};
  float duration = 0.0f;  // seconds before the fade-out
  float fade = 0.0f;      // 1.0 invisible, 0.0 or below fully visible
  bool fresh = false;     // the next draw starts the fade-in from 1.0
};

struct CaptionLine {
  std::string text;
  float y = 0;  // logical units above the bottom of the caption area
  float alpha = 0;
};

// Breaks `text` (display text; '|' shows as a space) into one to four lines of about equal length
// and restarts the display time. A text above CAPTION_MAX_BYTES game-text bytes leaves the caption
// as it was. `speed` is TXT_SPEED.
void show_caption(CaptionState& caption, std::string_view text, int32_t speed,
                  CaptionClock::time_point now = CaptionClock::now());

// The lines to draw this frame; steps the fades once per line drawn and ends the caption once it
// has faded out after its display time.
std::vector<CaptionLine> caption_draw_list(CaptionState& caption, int32_t speed, float frame_step,
                                           CaptionClock::time_point now = CaptionClock::now());

// Seconds a caption of `byte_count` game-text bytes stays before fading out.
float caption_duration(size_t byte_count, int32_t speed);

}  // namespace quorin::ui
