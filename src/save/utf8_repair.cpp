#include "save/utf8_repair.h"

#include <cstdint>

namespace quorin {
namespace {

constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";

// Length of the sequence a lead byte starts, and the allowed range of its second byte
// (which rules out overlong forms, surrogates and code points past U+10FFFF); 0 for no lead.
struct Lead {
  int length;
  uint8_t low;
  uint8_t high;
};

constexpr Lead lead_of(uint8_t b) {
  if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  if (b == 0xED) return {3, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
  if (b == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

}  // namespace

void append_utf8_repaired(std::string& out, std::string_view bytes) {
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    size_t run = i;
    while (run < n && static_cast<uint8_t>(bytes[run]) < 0x80) ++run;
    out.append(bytes.data() + i, run - i);
    i = run;
    if (i >= n) break;
    const Lead lead = lead_of(static_cast<uint8_t>(bytes[i]));
    if (lead.length == 0) {
      out += REPLACEMENT;
      ++i;
      continue;
    }
    size_t k = 1;
    for (; k < static_cast<size_t>(lead.length) && i + k < n; ++k) {
      const auto b = static_cast<uint8_t>(bytes[i + k]);
      const bool ok = k == 1 ? b >= lead.low && b <= lead.high : b >= 0x80 && b <= 0xBF;
      if (!ok) break;
    }
    if (k == static_cast<size_t>(lead.length))
      out.append(bytes.data() + i, k);
    else
      out += REPLACEMENT;
    i += k;
  }
}

}  // namespace quorin
