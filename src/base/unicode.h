// UTF-8 helpers for the settings file and the command-line texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorin {

// Unicode White_Space: the ASCII set plus U+0085, U+00A0, U+1680, U+2000-200A, U+2028, U+2029,
// U+202F, U+205F and U+3000. The byte-order mark U+FEFF is not white space.
bool is_unicode_whitespace(char32_t c);

// Decodes the code point starting at text[i] (i < size); returns its length in bytes, or 0 when the
// bytes there are not well-formed UTF-8. Never reads past the end.
size_t decode_utf8_at(std::string_view text, size_t i, char32_t& out);

// Well-formed UTF-8: no overlongs, no surrogates, at most U+10FFFF.
bool is_valid_utf8(std::string_view text);

// The byte offset of the first ill-formed sequence, or npos for valid UTF-8.
size_t first_invalid_utf8(std::string_view text);

// Appends the UTF-8 form of one code point.
void append_utf8(std::string& out, char32_t c);

// Splits valid UTF-8 at runs of Unicode white space; no empty tokens.
std::vector<std::string_view> split_unicode_whitespace(std::string_view text);

// Removes Unicode white space at both ends of valid UTF-8.
std::string_view trim_unicode_whitespace(std::string_view text);

// ASCII-only case mapping; other bytes stay as they are.
std::string ascii_lower(std::string_view text);
std::string ascii_upper(std::string_view text);

}  // namespace quorin
