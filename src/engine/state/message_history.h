// Feedback lines shown so far in this run.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace quorin {

inline constexpr size_t MESSAGE_HISTORY_LIMIT = 200;

using MessageHistory = std::deque<std::string>;  // oldest first

}  // namespace quorin
