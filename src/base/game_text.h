// Game text: one byte per character (Latin-1) in scripts and game files, UTF-8 inside the engine.
#pragma once

#include <string>
#include <string_view>

namespace quorin {

// Latin-1 bytes to UTF-8: byte b becomes code point b. No byte is rejected.
std::string latin1_to_string(std::string_view bytes);

// UTF-8 to Latin-1, one byte per character: code points above U+00FF become '?'. Malformed UTF-8
// gives one '?' per offending byte.
std::string string_to_latin1(std::string_view text);

// Decodes the UTF-8 character at text[i] and moves i past it. A malformed byte (truncated,
// overlong, surrogate, beyond U+10FFFF) reads as '?' and moves i by one. Needs i < text.size().
char32_t next_character(std::string_view text, size_t& i);

// The number of characters next_character reads from `text` (a malformed byte counts as one).
size_t character_count(std::string_view text);

// Latin-1 bytes to UTF-8 for display: as latin1_to_string, with '|' shown as a space.
std::string game_text_to_string(std::string_view bytes);

}  // namespace quorin
