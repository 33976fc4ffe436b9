/*
 * Checks the grammar of a number by hand before trusting a library conversion, so leading blanks,
 * hex or "inf" never reach one. The integer parsers share digits_after_sign, then apply their own
 * range checks. The float parser strips the sign itself and uses scan_decimal only as a yes or no.
 */
#include "base/decimal.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace quorin {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Splits an optional sign off; returns false when the rest is empty or not all digits.
bool digits_after_sign(std::string_view text, bool allow_minus, bool& negative, std::string_view& digits) {
  negative = false;
  if (!text.empty() && (text[0] == '+' || (allow_minus && text[0] == '-'))) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  for (char c : text) {
    if (!is_digit(c)) return false;
  }
  digits = text;
  return true;
}

}  // namespace

std::optional<uint32_t> parse_u32_dec(std::string_view text) {
  bool negative = false;
  std::string_view digits;
  if (!digits_after_sign(text, false, negative, digits)) return std::nullopt;
  uint32_t value = 0;
  // from_chars accepts no plus sign, hence the split above. With only digits left, what can still
  // fail is a value above 4294967295.
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

std::optional<int32_t> parse_i32_dec(std::string_view text) {
  bool negative = false;
  std::string_view digits;
  if (!digits_after_sign(text, true, negative, digits)) return std::nullopt;
  uint64_t magnitude = 0;
  for (char c : digits) {
    magnitude = magnitude * 10 + static_cast<uint64_t>(c - '0');
    // Tested after each digit, so the 64-bit magnitude cannot wrap however long the text is.
    // 2147483648 passes here because it is valid with a minus; the next check refuses it without
    // one.
    if (magnitude > 2147483648ULL) return std::nullopt;
  }
  if (!negative && magnitude > 2147483647ULL) return std::nullopt;
  // Negated in 64 bits, since 2147483648 does not fit an int32_t until it has its minus.
  return static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude));
}

std::optional<DecimalShape> scan_decimal(std::string_view text) {
  DecimalShape shape;
  size_t i = 0;
  while (i < text.size() && is_digit(text[i])) ++i, ++shape.int_digits;
  size_t frac_digits = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && is_digit(text[i])) ++i, ++frac_digits;
  }
  // Refuses empty text, a lone "." and an exponent without a number, such as "e5".
  if (shape.int_digits + frac_digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    size_t exp_digits = 0;
    while (i < text.size() && is_digit(text[i])) {
      // The test comes before the multiplication, so 99999999 may still grow to 999999999 but no
      // further. Later digits are consumed without effect, which prevents overflow.
      if (shape.exponent < 100000000) shape.exponent = shape.exponent * 10 + (text[i] - '0');
      ++i, ++exp_digits;
    }
    if (exp_digits == 0) return std::nullopt;
    if (negative) shape.exponent = -shape.exponent;
  }
  if (i != text.size()) return std::nullopt;
  return shape;
}

std::optional<float> parse_f32_dec(std::string_view text) {
  const size_t sign = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  // scan_decimal takes no sign, so a second one, as in "+-1", fails there.
  if (!scan_decimal(text.substr(sign))) return std::nullopt;
  // The grammar is checked above; strtof does the correctly rounded conversion ("+" included).
  const std::string copy(text);
  return std::strtof(copy.c_str(), nullptr);
}

}  // namespace quorin
