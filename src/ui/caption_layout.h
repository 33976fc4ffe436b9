// The feedback caption: its line breaks, display time and fades.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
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
  std::string_view text;
  float y = 0;  // logical units above the bottom of the caption area
  float alpha = 0;
};

// A frame's caption lines, at most three. They view the caption's own text, which stays until the
// frame's step is applied or the next show_caption, so drawing a caption allocates nothing.
class CaptionDrawList {
 public:
  const CaptionLine* begin() const { return lines_.data(); }
  const CaptionLine* end() const { return lines_.data() + count_; }
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const CaptionLine& operator[](size_t i) const { return lines_[i]; }

  // Beyond three lines: ignored.
  void add(const CaptionLine& line) {
    if (count_ < lines_.size()) lines_[count_++] = line;
  }

 private:
  std::array<CaptionLine, 3> lines_{};
  size_t count_ = 0;
};

// Where a frame leaves the caption's fade; the owner of the caption applies it after the frame.
struct CaptionStep {
  float fade = 0.0f;
  bool ended = false;  // faded out after its display time: the caption's lines go
};

struct CaptionFrame {
  CaptionDrawList lines;
  CaptionStep step;
};

// Breaks `text` (display text; '|' shows as a space) into one to four lines of about equal length
// and restarts the display time. A text above CAPTION_MAX_BYTES game-text bytes leaves the caption
// as it was. `speed` is TXT_SPEED.
void show_caption(CaptionState& caption, std::string_view text, int32_t speed, CaptionClock::time_point now);

// The lines to draw this frame and the step they make: the fade moves once per line drawn, and the
// caption ends once it has faded out after its display time. The caption itself is left as it is.
CaptionFrame caption_frame(const CaptionState& caption, int32_t speed, float frame_step, CaptionClock::time_point now);

// Takes a frame's step into the caption: its fade, the fade-in begun, and no lines once it ended.
void apply_caption_step(CaptionState& caption, const CaptionStep& step);

// Seconds a caption of `byte_count` game-text bytes stays before fading out.
float caption_duration(size_t byte_count, int32_t speed);

}  // namespace quorin::ui
