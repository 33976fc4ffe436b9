// The scene's edge zones that turn the camera in slideshow mode (QUICKMODE).
#pragma once

#include <cstdint>
#include <optional>

namespace quorin {

struct Engine;

// Which way a click at the pointer would turn: 1 left, 2 right, 3 up, 4 down (in this order of
// precedence), or none. Up and down stop offering themselves once the camera looks that far.
std::optional<uint8_t> slideshow_edge(const Engine& engine);

}  // namespace quorin
