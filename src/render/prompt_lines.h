// Where the lines of a prompt or choice list are drawn, in logical units: shared with the answer
// rows so that a click answers the line under it.
#pragma once

#include <cstddef>

namespace quorin::render {

inline constexpr float PROMPT_LINE_HEIGHT = 16;

// The top of line k (0 the lowest) of a prompt of line_count lines; a list of exactly four lines
// sits one line lower.
constexpr float prompt_line_top(size_t line_count, size_t k) {
  const float base = line_count == 4 ? 776.0f : 760.0f;
  return base - PROMPT_LINE_HEIGHT - PROMPT_LINE_HEIGHT * static_cast<float>(k);
}

}  // namespace quorin::render
