// The row texts of the three option pages of the menu.
#pragma once

#include "options/settings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorin::render {

inline constexpr size_t OPTION_LABEL_WIDTH = 21;
inline constexpr size_t OPTION_VALUE_WIDTH = 8;

// The rows of an option page (options, port options 1 or 2) for the current settings; no rows for
// any other page. Built when the page opens or a value changes, not per frame.
std::vector<std::string> option_page_rows(uint32_t page, const Settings& settings);

}  // namespace quorin::render
