// The fatal start-up exit.
#pragma once

#include <string_view>

namespace quorin {

// Writes the message and a line feed to standard error, shows it in a modal error box captioned
// "quorin-run" (which fails at once where there is no display) and ends with exit code 1.
[[noreturn]] void fatal(std::string_view message);

}  // namespace quorin
