// The feedback caption now on screen; laid out and faded by the caption layout.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace quorin {

struct CaptionState {
  std::vector<std::string> lines;  // the text's final words at index 0; empty: no caption
  std::chrono::steady_clock::time_point shown_at = std::chrono::steady_clock::now();
  float duration = 0.0f;  // seconds before the fade-out
  float fade = 0.0f;      // 1.0 invisible, 0.0 or below fully visible
  bool fresh = false;     // the next draw starts the fade-in from 1.0
};

}  // namespace quorin
