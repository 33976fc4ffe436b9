// Making arbitrary bytes into UTF-8 text for a save.
#pragma once

#include <string>
#include <string_view>

namespace quorin {

// Appends `bytes` with every ill-formed sequence replaced by one U+FFFD: a broken sequence is cut
// at its longest valid prefix, and a byte that cannot start a sequence is replaced on its own.
void append_utf8_repaired(std::string& out, std::string_view bytes);

inline std::string utf8_repaired(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  append_utf8_repaired(out, bytes);
  return out;
}

}  // namespace quorin
