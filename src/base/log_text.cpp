/*
 * Walks the text one UTF-8 character at a time, copying or escaping each; both public forms share
 * this walk and differ only in the byte limit and in whether line breaks and tabs pass.
 */
#include "base/log_text.h"

#include "base/unicode.h"

#include <algorithm>

namespace quorin {
namespace {

void append_hex_byte(std::string& out, unsigned char b) {
  constexpr char HEX[] = "0123456789abcdef";
  out += "\\x";
  out += HEX[b >> 4];
  out += HEX[b & 15];
}

bool is_control(char32_t cp) { return cp < 0x20 || (cp >= 0x7f && cp < 0xa0); }

// The one escaping walk. `keep_layout` lets line breaks and tabs through.
std::string escape(std::string_view text, size_t max_bytes, bool keep_layout) {
  std::string out;
  out.reserve(std::min(text.size(), max_bytes) + 8);
  for (size_t i = 0; i < text.size();) {
    // Tested only between characters: with a limit of 80, a three-byte character starting at 79 is
    // kept whole, and a text of exactly 80 bytes gets no dots.
    if (i >= max_bytes) {
      out += "...";
      break;
    }
    char32_t cp = 0;
    const size_t n = decode_utf8_at(text, i, cp);
    if (n == 0) {
      append_hex_byte(out, static_cast<unsigned char>(text[i]));
      ++i;
      continue;
    }
    const bool layout = keep_layout && (cp == '\n' || cp == '\t');
    if (is_control(cp) && !layout) {
      // C1 controls take two bytes in UTF-8, and both are escaped: U+0085 becomes \xc2\x85.
      for (size_t k = 0; k < n; ++k) append_hex_byte(out, static_cast<unsigned char>(text[i + k]));
    } else {
      out.append(text.substr(i, n));
    }
    i += n;
  }
  return out;
}

}  // namespace

std::string log_text(std::string_view text, size_t max_bytes) { return escape(text, max_bytes, false); }

std::string log_message_text(std::string_view message) { return escape(message, message.size(), true); }

}  // namespace quorin
