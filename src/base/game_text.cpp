/*
 * Works one character at a time in both directions, and the two that read UTF-8 go through
 * next_character, so string_to_latin1 writes exactly as many bytes as character_count reports.
 */
#include "base/game_text.h"

#include "base/unicode.h"

namespace quorin {
namespace {

// Two bytes are enough, as b is at most 0xFF: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
void append_latin1_as_utf8(std::string& out, unsigned char b) {
  if (b < 0x80) {
    out.push_back(static_cast<char>(b));
  } else {
    out.push_back(static_cast<char>(0xC0 | (b >> 6)));
    out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
  }
}

}  // namespace

char32_t next_character(std::string_view text, size_t& i) {
  char32_t cp = 0;
  const size_t n = decode_utf8_at(text, i, cp);
  if (n == 0) {
    // The position must move even for a malformed byte, or the loops in character_count and
    // string_to_latin1 would never end.
    ++i;
    return '?';
  }
  i += n;
  return cp;
}

size_t character_count(std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++count) next_character(text, i);
  return count;
}

std::string latin1_to_string(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) append_latin1_as_utf8(out, static_cast<unsigned char>(c));
  return out;
}

std::string string_to_latin1(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const char32_t cp = next_character(text, i);
    out.push_back(cp <= 0xFF ? static_cast<char>(cp) : '?');
  }
  return out;
}

std::string game_text_to_string(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) append_latin1_as_utf8(out, c == '|' ? ' ' : static_cast<unsigned char>(c));
  return out;
}

}  // namespace quorin
