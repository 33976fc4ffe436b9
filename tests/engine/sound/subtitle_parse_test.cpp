// Subtitle files and times as text, and the message history's rules, without an engine.
#include "engine/sound/feedback.h"
#include "engine/sound/subtitles.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorin {
namespace {

// `text` as UTF-16 of the given byte order, after its byte-order mark.
std::string utf16(std::u16string_view text, bool big_endian) {
  std::string out = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  // The loop goes by 16-bit units, so a surrogate pair is written as two units, each in the chosen
  // byte order. For U+00E9 the high byte is 00 and the low one E9; big end first gives 00 E9.
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    out += big_endian ? high : low;
    out += big_endian ? low : high;
  }
  return out;
}

// A time is hours times 3600 plus minutes times 60 plus seconds, so 00:01:02,500 gives 62.5 and 75
// minutes give 4500. Seconds are read as a floating-point number, hence 1e1 is 10. Space around
// the time is dropped but refused inside it, and a further colon ends the seconds while other
// trailing text spoils them.
TEST(SubtitleTime, ReadsHoursMinutesAndSecondsWithEitherFractionMark) {
  const std::vector<std::pair<std::string, std::optional<float>>> cases = {
      {"00:01:02,500", 62.5f},     {"00:01:02.500", 62.5f},    {"  01:00:00,000 \t", 3600.0f},
      {"00:75:00,000", 4500.0f},                         // fields beyond their usual range stand as they are
      {"0:0:1e1", 10.0f},          {"-00:00:05", 5.0f},  // a negative zero hour
      {"00:00:05:junk", 5.0f},     {"00:05", std::nullopt},    {"00:00:05,000 X1:10", std::nullopt},
      {"00: 00:05", std::nullopt}, {"aa:00:05", std::nullopt}, {"00:00:", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(parse_subtitle_time(text), expected) << text;
  }
}

std::vector<std::string> texts(const std::vector<SubtitleCue>& cues) {
  std::vector<std::string> out;
  for (const SubtitleCue& cue : cues) out.push_back(cue.text);
  return out;
}

// An empty line ends a block; a line of spaces does not, so the next number and time line turn
// into text of the first cue. Text lines are joined untrimmed: two spaces, the joining one and one
// more make four. A block whose times cannot be read is dropped alone and the next one still
// counts, while a block with good times and no text gives an empty cue.
TEST(SubtitleFile, BlocksBecomeCuesInFileOrder) {
  struct Case {
    std::string name;
    std::string file;
    std::vector<std::string> texts;
  };
  const std::vector<Case> cases = {
      {"standard",
       "1\n00:00:01,000 --> 00:00:02,000\nHello\n\n2\n00:00:04,500 --> 00:00:05,000\nthere\n",
       {"Hello", "there"}},
      {"two text lines join with a space", "1\n00:00:01,000 --> 00:00:02,000\nfirst  \n second\n", {"first    second"}},
      {"windows line ends",
       "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello\r\n\r\n2\r\n00:00:04,500 --> 00:00:05,000\r\nthere\r\n",
       {"Hello", "there"}},
      {"extra position data after the end time",
       "1\n00:00:01,000 --> 00:00:02,000 X1:40\nskipped\n\n2\n00:00:03,000 --> 00:00:04,000\nkept\n",
       {"kept"}},
      {"a line of spaces does not separate blocks",
       "1\n00:00:01,000 --> 00:00:02,000\nA\n   \n2\n00:00:03,000 --> 00:00:04,000\nB\n",
       {"A 2 00:00:03,000 --> 00:00:04,000 B"}},
      {"three line feeds", "1\n00:00:01,000 --> 00:00:02,000\nA\n\n\n2\n00:00:03,000 --> 00:00:04,000\nB", {"A", "B"}},
      {"no text lines", "1\n00:00:01,000 --> 00:00:02,000\n", {""}},
      {"no time line", "1\nno times here\n", {}},
      {"the second arrow ends the end time", "00:00:01 --> 00:00:02 --> 00:00:09\nA", {"A"}},
      {"bad start time", "1\nsoon --> 00:00:02,000\nA\n", {}},
      {"empty", "", {}},
      {"Latin-1 text", "00:00:01 --> 00:00:02\ncaf\xe9", {"caf\xc3\xa9"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(texts(parse_subtitles(c.file)), c.texts) << c.name;
  }
}

// As subtitle editors and converters save them: a byte-order mark, UTF-8, line ends of other systems.
TEST(SubtitleFile, ReadsTheEncodingsAndLineEndsOfCommonEditors) {
  struct Case {
    std::string name;
    std::string file;
    std::vector<std::string> texts;
  };
  const std::string two_cues = "1\n00:00:01,000 --> 00:00:02,000\nHello\n\n2\n00:00:04,500 --> 00:00:05,000\nthere\n";
  // Bytes that are valid UTF-8 throughout are read as such; a single bad one turns the whole file
  // into Latin-1, even after a mark. So C3 A9 74 E9 gives four characters, not three.
  const std::vector<Case> cases = {
      // Without a number line, a mark left in place would spoil the first time line.
      {"byte-order mark",
       "\xef\xbb\xbf"
       "00:00:01,000 --> 00:00:02,000\nHello\n",
       {"Hello"}},
      {"byte-order mark and UTF-8",
       "\xef\xbb\xbf"
       "00:00:01 --> 00:00:02\ncaf\xc3\xa9",
       {"caf\xc3\xa9"}},
      {"UTF-8 without a mark", "00:00:01 --> 00:00:02\nna\xc3\xafve \xc2\xbb", {"na\xc3\xafve \xc2\xbb"}},
      {"beyond Latin-1 as '?'",
       "00:00:01 --> 00:00:02\n\xe2\x80\x9cHi\xe2\x80\x9d \xe2\x82\xac"
       "5",
       {"?Hi? ?5"}},
      {"mark, then Latin-1",
       "\xef\xbb\xbf"
       "00:00:01 --> 00:00:02\ncaf\xe9",
       {"caf\xc3\xa9"}},
      {"Latin-1 that looks half like UTF-8", "00:00:01 --> 00:00:02\n\xc3\xa9t\xe9", {"\xc3\x83\xc2\xa9t\xc3\xa9"}},
      {"carriage returns only",
       "1\r00:00:01,000 --> 00:00:02,000\rHello\r\r2\r00:00:04,500 --> 00:00:05,000\rthere\r",
       {"Hello", "there"}},
      {"carriage return twice before each line feed",
       "1\r\r\n00:00:01,000 --> 00:00:02,000\r\r\nHello\r\r\nworld\r\r\n\r\r\n2\r\r\n00:00:04,500 --> "
       "00:00:05,000\r\r\nthere",
       {"Hello world", "there"}},
      {"mixed line ends",
       "1\r\n00:00:01,000 --> 00:00:02,000\nHello\r\r2\n00:00:04,500 --> 00:00:05,000\r\nthere\n",
       {"Hello", "there"}},
      {"ASCII stays as it was", two_cues, {"Hello", "there"}},
      // Windows editors' "Unicode"; beyond Latin-1, a pair of surrogates included, as '?'.
      {"UTF-16, little end first",
       utf16(u"1\r\n00:00:01,000 --> 00:00:02,000\r\ncaf\u00e9 \u201cHi\u201d\r\n\r\n2\r\n00:00:04,500 --> "
             u"00:00:05,000\r\n\U0001F600 there\r\n",
             false),
       {"caf\xc3\xa9 ?Hi?", "? there"}},
      {"UTF-16, big end first",
       utf16(u"00:00:01 --> 00:00:02\n\u00bbna\u00efve\u00ab", true),
       {"\xc2\xbbna\xc3\xafve\xc2\xab"}},
  };
  // Two carriage returns before a line feed count as one line end, so Hello and world stay in one
  // cue. Two without a line feed are two ends, and so separate blocks. A surrogate pair becomes
  // one '?', not two.
  for (const Case& c : cases) {
    EXPECT_EQ(texts(parse_subtitles(c.file)), c.texts) << c.name;
  }
}

TEST(SubtitleFile, KeepsStartAndEndTimesAsRead) {
  const std::vector<SubtitleCue> cues =
      parse_subtitles("1\n00:00:09,000 --> 00:00:10,000\nlate\n\n2\n00:00:01,500 --> 00:00:03,250\nearly\n");
  // The later cue stays first because the parser does not sort. The size is asserted before the
  // elements are indexed.
  ASSERT_EQ(cues.size(), 2u);
  // These times are exact in binary, so plain equality is enough.
  EXPECT_EQ(cues[0].start, 9.0f);
  EXPECT_EQ(cues[0].end, 10.0f);
  EXPECT_EQ(cues[1].start, 1.5f);
  EXPECT_EQ(cues[1].end, 3.25f);
}

TEST(MessageHistory, RecordsEachNewTextOnceAndKeepsTheNewest) {
  MessageHistory history;
  // Only the entry just before counts as a repeat, so the "a" after "b" is recorded again. Blank
  // texts are skipped. Bars become spaces before the comparison, which makes "two words" a repeat
  // of "two|words", and the trailing space of "x " is kept.
  for (const char* text : {"a", "a", "b", "a", "", "   ", "two|words", "two words", "x|"}) {
    record_message(history, text);
  }
  EXPECT_EQ(history, (MessageHistory{"a", "b", "a", "two words", "x "}));

  history.clear();
  // The loop includes the limit itself and so records one text more than fits: "0" is pushed out
  // and "1" becomes the oldest.
  for (size_t i = 0; i <= MESSAGE_HISTORY_LIMIT; ++i) record_message(history, std::to_string(i));
  // Asserted, since front and back must not be called on an empty history.
  ASSERT_EQ(history.size(), MESSAGE_HISTORY_LIMIT);
  EXPECT_EQ(history.front(), "1");
  EXPECT_EQ(history.back(), std::to_string(MESSAGE_HISTORY_LIMIT));
}

}  // namespace
}  // namespace quorin
