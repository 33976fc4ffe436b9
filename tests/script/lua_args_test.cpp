/*
 * Checks how values on a Lua stack are read as numbers, 32-bit integers and text. Each table pairs
 * a Lua expression with the result expected in C++; set_argument puts the value at index 1, where
 * one of the lua_arg functions reads it. Unsuitable values raise no error: numbers fall back to 0
 * and text to nullopt. number_to_text is also tested directly, without a Lua state.
 */
#include "script/lua_args.h"

#include "lua_fixture.h"

#include <cmath>
#include <limits>

namespace quorin {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

using LuaArgs = LuaTest;

struct NumberCase {
  const char* expression;
  double expected;
};

// Strings follow stricter rules than Lua's own conversion, which would take '0x10' as 16. Blanks
// at the ends are trimmed and all the rest must be a number, so '12px' gives 0 and not 12.
TEST_F(LuaArgs, ReadsNumbers) {
  const NumberCase cases[] = {
      {"1.25", 1.25},
      {"-7", -7},
      {"1e-20", 0.0},  // near-integral numbers snap to the integer
      {"2^53 + 0.5", 0x1p53},
      {"' 12 '", 12},
      {"'\\t-2.5e1\\n'", -25},
      {"'+5'", 5},
      {"'1.'", 1},
      {"'.5'", 0.5},
      {"'1E+2'", 100},
      {"'1e400'", INF},
      {"'-1e400'", -INF},
      {"'1e-400'", 0},
      {"'0.000001e-320'", 0},
      {"'inf'", INF},
      {"'-Infinity'", -INF},
      {"'nAn'", NaN},
      {"'12\\194\\160'", 12},  // UTF-8 no-break space is trimmed
      // Not numbers: 0.
      {"'12\\160'", 0},  // a lone Latin-1 byte is not UTF-8
      {"'0x10'", 0},
      {"'12px'", 0},
      {"'1 2'", 0},
      {"'.'", 0},
      {"'e5'", 0},
      {"'1e'", 0},
      {"'+'", 0},
      {"'--1'", 0},
      {"''", 0},
      {"'infinit'", 0},
      {"'nan(1)'", 0},
      {"nil", 0},
      {"true", 0},
      {"{}", 0},
      {"print", 0},
  };
  for (const auto& c : cases) {
    set_argument(c.expression);
    const double got = lua_arg_number(L, 1);
    // NaN is unequal to itself, so EXPECT_EQ would fail even on the right result.
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(got)) << c.expression << " gave " << got;
    } else {
      EXPECT_EQ(got, c.expected) << c.expression;
    }
    // Reading must leave nothing extra on the stack.
    EXPECT_EQ(lua_gettop(L), 1) << c.expression;
  }
}

struct IntCase {
  const char* expression;
  int32_t expected;
};

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 2147483646.5 gives 2147483646.
// Values beyond the int32_t range are clamped to its ends, and NaN gives 0.
TEST_F(LuaArgs, ReadsScriptIntegers) {
  const IntCase cases[] = {
      {"2.5", 2},
      {"3.5", 4},
      {"-2.5", -2},
      {"-3.5", -4},
      {"2.4999", 2},
      {"2.5001", 3},
      {"1e10", 2147483647},
      {"-1e10", -2147483648},
      {"2147483646.5", 2147483646},
      {"-2147483648.4", -2147483648},
      {"0/0", 0},
      {"1/0", 2147483647},
      {"-1/0", -2147483648},
      {"nil", 0},
      {"true", 0},
      {"{}", 0},
      {"' 12 '", 12},
      {"'1e3'", 1000},
      {"'+5'", 5},
      {"'.5'", 0},
      {"'0x10'", 0},
      {"'12px'", 0},
      {"'inf'", 2147483647},
      {"'nan'", 0},
      {"'-7.5'", -8},
  };
  for (const auto& c : cases) {
    set_argument(c.expression);
    EXPECT_EQ(lua_arg_int(L, 1), c.expected) << c.expression;
  }
}

TEST_F(LuaArgs, MissingArgumentsReadAsNothing) {
  lua_settop(L, 0);
  lua_pushnumber(L, 5);
  EXPECT_EQ(lua_arg_int(L, 1), 5);
  // Arguments count from 1. Lua itself would take -1 as the top value, here 5, but these functions
  // treat it as missing.
  for (int index : {0, -1, 2, 1000}) {
    EXPECT_EQ(lua_arg_number(L, index), 0.0) << index;
    EXPECT_EQ(lua_arg_int(L, index), 0) << index;
    EXPECT_EQ(lua_arg_string(L, index), std::nullopt) << index;
  }
  EXPECT_EQ(lua_gettop(L), 1);
}

struct TextCase {
  const char* expression;
  std::optional<std::string> expected;
};

// Latin-1 bytes from Lua become UTF-8, so byte 233 becomes C3 A9. An empty string is a real text,
// distinct from nullopt, and a zero byte in the middle must not end the text.
TEST_F(LuaArgs, ReadsTexts) {
  const TextCase cases[] = {
      {"3", "3"},
      {"3.0", "3"},
      {"-12", "-12"},
      {"1e-20", "0"},
      {"-0.0", "0"},
      {"0.5", "0.5"},
      {"1e-7", "0.0000001"},
      {"1e20", "100000000000000000000"},
      {"0/0", "NaN"},
      {"1/0", "inf"},
      {"-1/0", "-inf"},
      {"'\\233t\\233'", "\xC3\xA9t\xC3\xA9"},
      {"'a|b'", "a|b"},
      {"'12'", "12"},
      {"''", ""},
      {"'a\\0b'", std::string("a\0b", 3)},
      {"nil", std::nullopt},
      {"false", std::nullopt},
      {"{}", std::nullopt},
  };
  for (const auto& c : cases) {
    set_argument(c.expression);
    EXPECT_EQ(lua_arg_string(L, 1), c.expected) << c.expression;
  }
  // Reading a number as text must not turn the Lua value into a string.
  set_argument("42");
  (void)lua_arg_string(L, 1);
  // lua_tolstring, used directly on the argument, would have changed the stack slot itself to a
  // string.
  EXPECT_EQ(lua_type(L, 1), LUA_TNUMBER);
}

// Large and small values get no exponent: 1e-7 is written out in full, while 1e-20 is close enough
// to an integer to become 0.
TEST(NumberToText, Table) {
  const struct {
    double value;
    const char* expected;
  } cases[] = {
      {3, "3"},
      {-12, "-12"},
      {1e-20, "0"},
      {-0.0, "0"},
      {0.5, "0.5"},
      {-0.25, "-0.25"},
      {0.1, "0.1"},
      {1e-7, "0.0000001"},
      {1e15 + 0.5, "1000000000000000.5"},
      {1e20, "100000000000000000000"},
      {-0x1p63, "-9223372036854775808"},  // the lowest integral value
      {0x1p63, "9223372036854775808"},    // beyond int64: written in fixed notation
      {1 + 0x1p-52, "1.0000000000000002"},
      {NaN, "NaN"},
      {INF, "inf"},
      {-INF, "-inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(number_to_text(c.value), c.expected) << c.value;
  EXPECT_EQ(number_to_text(std::numeric_limits<double>::denorm_min()), "0");
  // The largest double is about 1.8e308, which takes 309 digits without an exponent.
  EXPECT_EQ(number_to_text(std::numeric_limits<double>::max()).size(), 309u);
}

}  // namespace
}  // namespace quorin
