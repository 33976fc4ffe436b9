/*
 * Checks the one-line form of untrusted text, where tabs and line breaks are escaped too, unlike
 * in whole log lines.
 */
#include "base/log_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quorin {
namespace {

TEST(LogText, ControlsAndBrokenBytesAreEscapedAndLongTextIsCut) {
  struct Case {
    std::string in;
    size_t max;
    std::string out;
  };
  // The NUL case passes its length of 5, or the string would end at "nul". With a maximum of 3,
  // the two-byte character after "ab" is still kept whole.
  const Case cases[] = {
      {"plain caf\xc3\xa9", 80, "plain caf\xc3\xa9"},
      {"\x1b[2Jred\x07", 80, "\\x1b[2Jred\\x07"},
      {"tab\tline\nDEL\x7f", 80, "tab\\x09line\\x0aDEL\\x7f"},
      {"c1 \xc2\x9b"
       "31m",
       80, "c1 \\xc2\\x9b31m"},  // the 8-bit CSI some terminals obey
      {"bad \xff\xc3", 80, "bad \\xff\\xc3"},
      {std::string("nul\0x", 5), 80, "nul\\x00x"},
      {"abcdefgh", 4, "abcd..."},
      {"ab\xc3\xa9"
       "cd",
       3, "ab\xc3\xa9..."},  // never splits a character
      {"", 4, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(log_text(c.in, c.max), c.out) << c.in;
}

}  // namespace
}  // namespace quorin
