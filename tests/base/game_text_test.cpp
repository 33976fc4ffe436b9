#include "base/game_text.h"

#include <gtest/gtest.h>

namespace quorin {
namespace {

struct TextCase {
  std::string_view input;
  std::string_view expected;
};

TEST(GameText, StringToLatin1) {
  const TextCase cases[] = {
      {"", ""},
      {"plain ASCII|", "plain ASCII|"},
      {"\xC3\xA9\xE2\x82\xAC", "\xE9?"},  // U+00E9 U+20AC
      {"\xC3\xBF\xC4\x80", "\xFF?"},      // U+00FF is the last one kept
      {"\xF0\x9F\x99\x82!", "?!"},        // four bytes, one character
      {std::string_view("a\0b", 3), std::string_view("a\0b", 3)},
      // Malformed input: one '?' per bad byte, never a read past the end.
      {"a\xC3", "a?"},
      {"\xE2\x82", "??"},
      {"a\xFF"
       "b",
       "a?b"},
      {"\xC0\x80", "??"},            // overlong NUL
      {"\xED\xA0\x80", "???"},       // surrogate
      {"\xF4\x90\x80\x80", "????"},  // above U+10FFFF
  };
  for (const auto& c : cases) {
    EXPECT_EQ(string_to_latin1(c.input), c.expected) << ::testing::PrintToString(std::string(c.input));
  }
}

TEST(GameText, GameTextToStringShowsBarsAsSpaces) {
  const TextCase cases[] = {
      {"", ""}, {"a|b", "a b"}, {"||", "  "}, {"\xE9", "\xC3\xA9"}, {"\xFF\x80", "\xC3\xBF\xC2\x80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(game_text_to_string(c.input), c.expected) << ::testing::PrintToString(std::string(c.input));
  }
}

TEST(GameText, Latin1RoundTripsEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string utf8 = latin1_to_string(all);
  EXPECT_EQ(utf8.size(), 128u + 2 * 128u);
  EXPECT_EQ(string_to_latin1(utf8), all);
  EXPECT_EQ(latin1_to_string("a|b"), "a|b");  // only display text turns bars into spaces
}

}  // namespace
}  // namespace quorin
