/*
 * Pins down which texts the three decimal parsers accept, with nullopt standing for a refusal. The
 * whole text must be a number, so a blank, a second sign or a trailing letter refuses it. Failures
 * print the text in quotes, which keeps blanks and the empty text visible.
 */
#include "base/decimal.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorin {
namespace {

struct U32Case {
  const char* text;
  std::optional<uint32_t> want;
};

TEST(Decimal, U32Grammar) {
  const U32Case cases[] = {
      {"0", 0u},
      {"42", 42u},
      {"+5", 5u},
      {"007", 7u},
      {"4294967295", 4294967295u},
      {"4294967296", std::nullopt},
      {"-1", std::nullopt},
      {"+", std::nullopt},
      {"", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1x", std::nullopt},
      {"0x10", std::nullopt},
      {"++1", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_u32_dec(c.text), c.want) << '"' << c.text << '"';
}

struct I32Case {
  const char* text;
  std::optional<int32_t> want;
};

TEST(Decimal, I32Grammar) {
  // The lowest value is written as a subtraction because C++ has no negative literals and
  // 2147483648 alone does not fit an int.
  const I32Case cases[] = {
      {"-10", -10},
      {"+20", 20},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"-", std::nullopt},
      {"abc", std::nullopt},
      {"1.0", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_i32_dec(c.text), c.want) << '"' << c.text << '"';
}

TEST(Decimal, F32Grammar) {
  EXPECT_EQ(parse_f32_dec("512"), 512.0f);
  EXPECT_EQ(parse_f32_dec("-0.2"), -0.2f);
  EXPECT_EQ(parse_f32_dec("+.5"), 0.5f);
  EXPECT_EQ(parse_f32_dec("3."), 3.0f);
  EXPECT_EQ(parse_f32_dec("1e3"), 1000.0f);
  EXPECT_EQ(parse_f32_dec("1E-1"), 0.1f);
  // Overflow is no refusal here: 1e99 exceeds the largest float, about 3.4e38, and yields
  // infinity, although the word inf is refused.
  EXPECT_TRUE(std::isinf(*parse_f32_dec("1e99")));
  for (const char* bad : {"", ".", "-", "e5", "1e", "1e+", "inf", "nan", " 1", "1 ", "1,5", "0x1p3"}) {
    EXPECT_EQ(parse_f32_dec(bad), std::nullopt) << '"' << bad << '"';
  }
}

}  // namespace
}  // namespace quorin
