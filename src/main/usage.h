// The usage text and the usage-error exit.
#pragma once

#include <string_view>

namespace quorin {

extern const std::string_view USAGE_TEXT;

// Writes the usage text to standard error and ends the process with exit code 2.
[[noreturn]] void print_usage_and_exit();

}  // namespace quorin
