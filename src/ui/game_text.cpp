/*
 * Converts between UTF-8 and Latin-1, which has one byte per character. Decoding goes through
 * next_character, which moves the caller's index forward; encoding goes through
 * append_latin1_as_utf8. Malformed input turns into '?' and never stops a conversion.
 */
#include "ui/game_text.h"

namespace quorin {
namespace {

void append_latin1_as_utf8(std::string& out, unsigned char b) {
  if (b < 0x80) {
    out.push_back(static_cast<char>(b));
  } else {
    // Byte 0xE9 becomes 0xC3 0xA9: its top two bits go into the lead byte, its low six into the
    // second.
    out.push_back(static_cast<char>(0xC0 | (b >> 6)));
    out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
  }
}

// Decodes one well-formed UTF-8 sequence at text[i]; returns its length, or 0 when malformed
// (truncated, overlong, surrogate, beyond U+10FFFF). Never reads past the end.
size_t decode_utf8_at(std::string_view text, size_t i, char32_t& out) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  if (b0 < 0x80) {
    out = b0;
    return 1;
  }
  size_t len = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (len > text.size() - i) return 0;
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // `min` is the smallest value that needs this length: 0xC0 0x80 decodes to 0, below 0x80, and is
  // refused.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  out = cp;
  return len;
}

}  // namespace

// `i` must be below text.size(), as the first byte is read unchecked.
char32_t next_character(std::string_view text, size_t& i) {
  char32_t cp = 0;
  const size_t n = decode_utf8_at(text, i, cp);
  if (n == 0) {
    // Skipping a single byte keeps the callers' loops moving and lets decoding resume at the next
    // lead byte; a cut-off 0xE2 0x82 gives two '?'.
    ++i;
    return '?';
  }
  i += n;
  return cp;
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
