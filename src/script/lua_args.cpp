/*
 * Reads script arguments as C++ numbers and strings. Numbers all start from lua_arg_number, which
 * sends strings through parse_script_number; lua_arg_int then rounds its result with
 * script_integer. Text goes through number_to_text or a Latin-1 conversion. The Lua type is
 * checked before lua_tolstring is called, so it meets only real strings and converts nothing in
 * place.
 */
#include "script/lua_args.h"

#include "base/decimal.h"
#include "base/game_text.h"
#include "base/unicode.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace quorin {
namespace {

// Also turns away negative and pseudo-indices, which Lua itself would accept.
bool has_argument(lua_State* L, int index) { return index >= 1 && index <= lua_gettop(L); }

// Checked decimal text (sign already removed) to a double. from_chars leaves the value alone when
// it is out of range, so the position of the first significant digit decides: infinity or zero.
double convert_decimal(std::string_view text, size_t int_digits, int64_t exponent) {
  double value = 0.0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (result.ec != std::errc::result_out_of_range) return value;
  size_t leading_zeros = 0;
  for (char c : text) {
    if (c == '.') continue;
    if (c != '0') break;
    ++leading_zeros;
  }
  // Estimates the power of ten of the first significant digit. "1e400" gives 400 + 1 - 0 = 401,
  // hence infinity; "0.001e-400" gives -400 + 1 - 3 = -402, hence zero.
  const int64_t magnitude = exponent + static_cast<int64_t>(int_digits) - static_cast<int64_t>(leading_zeros);
  return magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

bool equals_ignoring_ascii_case(std::string_view text, std::string_view lower_word) {
  return ascii_lower(text) == lower_word;
}

}  // namespace

double parse_script_number(std::string_view bytes) {
  if (!is_valid_utf8(bytes)) return 0.0;
  std::string_view text = trim_unicode_whitespace(bytes);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // Applied by multiplication at the end, so "-0" keeps its sign as -0.0.
  const double sign = negative ? -1.0 : 1.0;
  if (equals_ignoring_ascii_case(text, "inf") || equals_ignoring_ascii_case(text, "infinity")) {
    return sign * std::numeric_limits<double>::infinity();
  }
  if (equals_ignoring_ascii_case(text, "nan")) return std::numeric_limits<double>::quiet_NaN();

  const std::optional<DecimalShape> shape = scan_decimal(text);
  if (!shape) return 0.0;
  return sign * convert_decimal(text, shape->int_digits, shape->exponent);
}

// The range makes the callers' casts to int64_t well defined, and NaN and infinities fail it.
// Doubles of magnitude 1 and up lie at least 2^-52 apart, so there only exact integers pass; the
// tolerance matters near zero, where 1e-20 counts as 0.
bool is_integral_number(double x) { return x >= -0x1p63 && x < 0x1p63 && std::fabs(x - std::trunc(x)) < 0x1p-52; }

int32_t script_integer(double value) {
  if (std::isnan(value)) return 0;
  double rounded = std::floor(value);
  const double diff = value - rounded;
  // A tie moves up only from an odd floor: 2.5 gives 2, 3.5 gives 4, -2.5 has floor -3 and gives
  // -2. The test is against zero because fmod gives -1 for negative odd values.
  if (diff > 0.5 || (diff == 0.5 && std::fmod(rounded, 2.0) != 0.0)) rounded += 1.0;
  // Saturation comes before the cast, which is undefined for values outside int32_t; infinities
  // end here too.
  if (rounded >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (rounded <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(rounded);
}

std::string number_to_text(double x) {
  if (is_integral_number(x)) return std::to_string(static_cast<int64_t>(std::trunc(x)));
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
  // The longest fixed form is the 309 digits of the largest double.
  char buffer[512];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed);
  if (ec != std::errc{}) return "NaN";
  return std::string(buffer, end);
}

double lua_arg_number(lua_State* L, int index) {
  if (!has_argument(L, index)) return 0.0;
  switch (lua_type(L, index)) {
    case LUA_TNUMBER: {
      const double x = lua_tonumber(L, index);
      // The trip through int64_t also turns -0.0 into 0.0.
      return is_integral_number(x) ? static_cast<double>(static_cast<int64_t>(std::trunc(x))) : x;
    }
    case LUA_TSTRING: {
      size_t length = 0;
      const char* bytes = lua_tolstring(L, index, &length);
      return parse_script_number(std::string_view(bytes, length));
    }
    default:
      return 0.0;
  }
}

int32_t lua_arg_int(lua_State* L, int index) { return script_integer(lua_arg_number(L, index)); }

std::optional<std::string> lua_arg_string(lua_State* L, int index) {
  if (!has_argument(L, index)) return std::nullopt;
  switch (lua_type(L, index)) {
    // lua_tolstring would turn the number into a string in place, which allocates and may raise.
    case LUA_TNUMBER:
      return number_to_text(lua_tonumber(L, index));
    case LUA_TSTRING: {
      size_t length = 0;
      const char* bytes = lua_tolstring(L, index, &length);
      return latin1_to_string(std::string_view(bytes, length));
    }
    default:
      return std::nullopt;
  }
}

}  // namespace quorin
