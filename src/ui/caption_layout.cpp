/*
 * Splits a message into up to four stored lines with a start time, then works out frame by frame
 * which of them show, how high and how opaque. show_caption fills the state, caption_frame only
 * reads it and returns a step, and apply_caption_step writes that step back. The fade moves only
 * through the step, so a frame that is computed but not applied leaves no trace.
 */
#include "ui/caption_layout.h"

#include "base/game_text.h"

#include <algorithm>

namespace quorin::ui {

float caption_duration(size_t byte_count, int32_t speed) {
  // Whole-number divisions, as players know the timing: 17 to 31 bytes get less than 16.
  const int32_t reading = byte_count >= 17 ? static_cast<int32_t>(byte_count / 16) : 2;
  // Speed 40 adds 2 seconds and speeds above 100 add none; 1 or less, zero included, adds the full
  // 100.
  const int32_t settle = 100 / (speed >= 2 ? speed : 1);
  return static_cast<float>(reading + settle);
}

void show_caption(CaptionState& caption, std::string_view text, int32_t speed, CaptionClock::time_point now) {
  const std::string bytes = string_to_latin1(text);
  const size_t n = bytes.size();
  if (n > CAPTION_MAX_BYTES) return;

  std::vector<std::string> lines;
  if (n > 0) {
    const size_t count = n <= 100 ? 1 : (n + 99) / 100;
    const size_t target = count == 1 ? 100 : n / count;
    lines.resize(count);
    // Lines fill from the highest index down. With 250 bytes there are 3 lines and a target of 83,
    // so the first break is the first space at offset 82 or later. With too few spaces the low
    // slots stay empty.
    size_t k = count - 1, start = 0, counter = 0;
    for (size_t p = 0; p < n; ++p) {
      if (bytes[p] == ' ' && counter + 1 >= target && k > 0) {
        lines[k] = game_text_to_string(std::string_view(bytes).substr(start, p - start));
        start = p + 1;
        counter = 0;
        --k;
      }
      ++counter;
    }
    lines[k] = game_text_to_string(std::string_view(bytes).substr(start));
  }

  caption.lines = std::move(lines);
  caption.duration = caption_duration(n, speed);
  caption.shown_at = now;
  caption.fresh = true;
}

CaptionFrame caption_frame(const CaptionState& caption, int32_t speed, float frame_step, CaptionClock::time_point now) {
  CaptionFrame out;
  float fade = caption.fresh ? 1.0f : caption.fade;
  out.step.fade = fade;
  if (caption.lines.empty()) return out;

  const float elapsed = std::chrono::duration<float>(now - caption.shown_at).count();
  const float in_step = 0.001f * static_cast<float>(speed) * frame_step;
  const float out_step = 0.0001f * static_cast<float>(speed) * frame_step;

  // Four-line captions show three lines at a time: the text's start first, its end after half time.
  size_t first = 0, last = std::min<size_t>(caption.lines.size(), 3) - 1;
  float base = 24.0f - 8.0f * static_cast<float>(last);
  if (caption.lines.size() >= 4 && caption.duration * 0.5f > elapsed) {
    first = 1;
    last = 3;
    base = -8.0f;
  }

  for (size_t i = first; i <= last; ++i) {
    // Stepped per line on purpose: longer captions fade faster.
    if (caption.duration >= elapsed) {
      if (fade > 0.0f) fade -= in_step;
    } else {
      fade += out_step;
    }
    out.lines.add({caption.lines[i], 16.0f * static_cast<float>(i) + base, std::clamp(1.0f - fade, 0.0f, 1.0f)});
  }

  if (fade >= 1.0f && elapsed > caption.duration) {
    fade = 1.0f;
    out.step.ended = true;
  }
  out.step.fade = fade;
  return out;
}

void apply_caption_step(CaptionState& caption, const CaptionStep& step) {
  caption.fresh = false;
  caption.fade = step.fade;
  if (step.ended) caption.lines.clear();
}

}  // namespace quorin::ui
