// Foreign text made safe to put in a log line.
//
// The log is text whatever a game's files or scripts hold: every control character (C0, DEL and C1)
// and every byte that is not well-formed UTF-8 is written as \xNN, so no terminal sequence and no
// binary byte reaches it. The line writer applies this to every message (log_message_text), so a
// name quoted anywhere in the log is escaped; log_text is the stricter form for text quoted whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorin {

inline constexpr size_t LOG_TEXT_MAX_BYTES = 80;

// `text` with every control character and broken byte escaped, line breaks and tabs included; cut
// after about `max_bytes` bytes of the input at a character boundary, with "..." marking the cut.
std::string log_text(std::string_view text, size_t max_bytes = LOG_TEXT_MAX_BYTES);

// A message as the log writes it: escaped like log_text, never cut, except that line breaks and
// tabs stay, as the engine's own multi-line messages (a script's stack traceback) are made of them.
std::string log_message_text(std::string_view message);

}  // namespace quorin
