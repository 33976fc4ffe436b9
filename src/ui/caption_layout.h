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

// A frame's caption lines, at most three. They view the caption's own text, which stays valid
// until the next show_caption (the draw list keeps the text of a caption that ended with it), so
// drawing a caption allocates nothing.
class CaptionDrawList {
 public:
  CaptionDrawList() = default;
  CaptionDrawList(CaptionDrawList&&) = default;  // moving keeps each string where it is
  CaptionDrawList& operator=(CaptionDrawList&&) = default;
  CaptionDrawList(const CaptionDrawList&) = delete;
  CaptionDrawList& operator=(const CaptionDrawList&) = delete;

  const CaptionLine* begin() const { return lines_.data(); }
  const CaptionLine* end() const { return lines_.data() + count_; }
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const CaptionLine& operator[](size_t i) const { return lines_[i]; }

  // Beyond three lines: ignored.
  void add(const CaptionLine& line) {
    if (count_ < lines_.size()) lines_[count_++] = line;
  }
  // Takes over the text of a caption that ends with this frame.
  void keep(std::vector<std::string>&& text) { ended_ = std::move(text); }

 private:
  std::array<CaptionLine, 3> lines_{};
  size_t count_ = 0;
  std::vector<std::string> ended_;
};

// Breaks `text` (display text; '|' shows as a space) into one to four lines of about equal length
// and restarts the display time. A text above CAPTION_MAX_BYTES game-text bytes leaves the caption
// as it was. `speed` is TXT_SPEED.
void show_caption(CaptionState& caption, std::string_view text, int32_t speed,
                  CaptionClock::time_point now = CaptionClock::now());

// The lines to draw this frame; steps the fades once per line drawn and ends the caption once it
// has faded out after its display time.
CaptionDrawList caption_draw_list(CaptionState& caption, int32_t speed, float frame_step,
                                  CaptionClock::time_point now = CaptionClock::now());

// Seconds a caption of `byte_count` game-text bytes stays before fading out.
float caption_duration(size_t byte_count, int32_t speed);

}  // namespace quorin::ui
