/*
 * Decodes, encodes and scans UTF-8 held in byte strings. The validity check, the splitter and the
 * trimmer walk the text through decode_utf8_at, moving on by the length it returns. Each decides
 * what a length of 0 means: the check stops there, while the other two step over one byte and keep
 * it as ordinary text. Splitting and trimming return views, so the caller's text must outlive the
 * results.
 */
#include "base/unicode.h"

namespace quorin {

size_t decode_utf8_at(std::string_view text, size_t i, char32_t& out) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    out = b0;
    return 1;
  }
  size_t len = 0;
  char32_t cp = 0;
  // The smallest code point that needs this many bytes. A lower value is an overlong form, such as
  // C0 80 for zero.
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
  // Since i is below the size, the subtraction cannot wrap. Testing the full length here lets the
  // loop read without further bounds checks.
  if (len > text.size() - i) return 0;
  for (size_t k = 1; k < len; ++k) {
    const unsigned char b = byte(i + k);
    if ((b & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  // The lead-byte tests still admit values above U+10FFFF, overlongs and surrogates, so the
  // finished value is checked. On failure `out` keeps its old value.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  out = cp;
  return len;
}

bool is_unicode_whitespace(char32_t c) {
  switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

size_t first_invalid_utf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const size_t n = decode_utf8_at(text, i, cp);
    if (n == 0) return i;
    i += n;
  }
  return std::string_view::npos;
}

bool is_valid_utf8(std::string_view text) { return first_invalid_utf8(text) == std::string_view::npos; }

// The lead byte holds the top bits and each further byte six more: U+20AC becomes E2 82 AC.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::vector<std::string_view> split_unicode_whitespace(std::string_view text) {
  std::vector<std::string_view> tokens;
  // npos means that no token is open.
  size_t start = std::string_view::npos;
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    size_t n = decode_utf8_at(text, i, cp);
    if (n == 0) {
      // Not UTF-8: treat the byte as part of a token so nothing is lost.
      n = 1;
      cp = 0xFFFD;
    }
    if (is_unicode_whitespace(cp)) {
      // Only the first blank of a run finds an open token, so longer runs add no empty ones.
      if (start != std::string_view::npos) tokens.push_back(text.substr(start, i - start));
      start = std::string_view::npos;
    } else if (start == std::string_view::npos) {
      start = i;
    }
    i += n;
  }
  // A token that reaches the end of the text has no blank after it to close it.
  if (start != std::string_view::npos) tokens.push_back(text.substr(start));
  return tokens;
}

std::string_view trim_unicode_whitespace(std::string_view text) {
  // The size can never be the offset of a character, so it marks that nothing but white space was
  // seen.
  size_t first = text.size();
  size_t last = 0;
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    size_t n = decode_utf8_at(text, i, cp);
    if (n == 0) n = 1, cp = 0xFFFD;
    if (!is_unicode_whitespace(cp)) {
      if (first == text.size()) first = i;
      // Moves up with every character that is not white space, so blanks inside the text are kept.
      last = i + n;
    }
    i += n;
  }
  return first == text.size() ? std::string_view{} : text.substr(first, last - first);
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string ascii_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace quorin
