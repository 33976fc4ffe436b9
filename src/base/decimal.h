// Strict decimal parsers shared by the command line, the --input list, the settings file and the
// port options. No blanks anywhere, no trailing text, range-checked; "+" or "-" alone is invalid.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorin {

// [+]?[0-9]+ within 0..4294967295.
std::optional<uint32_t> parse_u32_dec(std::string_view text);

// [+-]?[0-9]+ within the signed 32-bit range.
std::optional<int32_t> parse_i32_dec(std::string_view text);

// The digits of a decimal number, its sign already taken: [0-9]* with an optional "." and [0-9]*,
// at least one digit in all, then optionally e or E, a sign and at least one digit. Nothing may
// follow. The exponent's magnitude stops growing at 100000000.
struct DecimalShape {
  size_t int_digits = 0;
  int64_t exponent = 0;
};
std::optional<DecimalShape> scan_decimal(std::string_view text);

// [+-]? digits with an optional fraction and exponent ("1", "-2.5", ".5", "3.", "1e-3").
// Words such as "inf" or "nan" are not numbers here. Out-of-range magnitudes saturate to infinity
// or zero as a float conversion would.
std::optional<float> parse_f32_dec(std::string_view text);

}  // namespace quorin
