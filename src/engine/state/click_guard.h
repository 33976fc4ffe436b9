// What the second click of a double click may act on.
#pragma once

#include <array>
#include <cstdint>

namespace quorin {

// The screen a press landed on: a different one at the next press means the first click changed it.
struct ShownScreen {
  uint32_t view = 0;
  uint32_t menu_page = 0;
  bool prompt_open = false;
  friend bool operator==(const ShownScreen&, const ShownScreen&) = default;
};

// Per button (left, right): the screen of its latest press, and whether its next release is dropped
// because that press was the second of a double click on a screen the first one opened.
struct ClickGuard {
  std::array<ShownScreen, 2> pressed_on{};
  std::array<bool, 2> drop_release{};
};

}  // namespace quorin
