// A size in pixels (width, height); 0 x 0 stands for the desktop size where a setting holds it.
#pragma once

#include <cstdint>
#include <utility>

namespace quorin {

using ScreenSize = std::pair<uint32_t, uint32_t>;

}  // namespace quorin
