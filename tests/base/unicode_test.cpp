#include "base/unicode.h"

#include <gtest/gtest.h>

namespace quorin {
namespace {

TEST(Unicode, ValidatesUtf8) {
  EXPECT_TRUE(is_valid_utf8("plain"));
  EXPECT_TRUE(is_valid_utf8("caf\xC3\xA9 \xE2\x80\x83 \xF0\x9F\x98\x80"));
  EXPECT_FALSE(is_valid_utf8("\xC0\xAF"));          // overlong
  EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));      // surrogate
  EXPECT_FALSE(is_valid_utf8("\xF4\x90\x80\x80"));  // above U+10FFFF
  EXPECT_FALSE(is_valid_utf8("\xE9t\xE9"));         // Latin-1 bytes
  EXPECT_FALSE(is_valid_utf8("\xE2\x80"));          // cut short
}

TEST(Unicode, SplitsAtEveryKindOfWhiteSpace) {
  // CR LF, tab, NBSP (U+00A0), em space (U+2003), ideographic space (U+3000).
  const auto tokens = split_unicode_whitespace(
      "A 1\r\nB\t2\xC2\xA0"
      "C\xE2\x80\x83"
      "3\xE3\x80\x80");
  EXPECT_EQ(tokens, (std::vector<std::string_view>{"A", "1", "B", "2", "C", "3"}));
  // The byte-order mark is not white space: it stays on the first token.
  EXPECT_EQ(split_unicode_whitespace("\xEF\xBB\xBFKEY v").front(), "\xEF\xBB\xBFKEY");
  EXPECT_TRUE(split_unicode_whitespace(" \n\t ").empty());
}

TEST(Unicode, Trims) {
  EXPECT_EQ(trim_unicode_whitespace("  10:key:Space \xC2\x85"), "10:key:Space");
  EXPECT_EQ(trim_unicode_whitespace("   "), "");
  EXPECT_EQ(trim_unicode_whitespace("a b"), "a b");
}

TEST(Unicode, AsciiCase) {
  EXPECT_EQ(ascii_lower("MORVANETH"), "morvaneth");
  EXPECT_EQ(ascii_upper("quorin"), "QUORIN");
  EXPECT_EQ(ascii_upper("caf\xC3\xA9"), "CAF\xC3\xA9");
}

}  // namespace
}  // namespace quorin
