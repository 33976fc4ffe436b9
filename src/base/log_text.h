// Foreign text made safe to put in a log line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorin {

inline constexpr size_t LOG_TEXT_MAX_BYTES = 80;

// `text` with every control character (C0, DEL and C1) and every byte that is not well-formed
// UTF-8 written as \xNN, so no terminal sequence reaches the log; cut after about `max_bytes`
// bytes of the input at a character boundary, with "..." marking the cut.
std::string log_text(std::string_view text, size_t max_bytes = LOG_TEXT_MAX_BYTES);

}  // namespace quorin
