#include "ui/text_wrap.h"

#include <gtest/gtest.h>

namespace quorin::ui {
namespace {

using Lines = std::vector<std::string>;

TEST(WrapWords, GreedyByCharacters) {
  struct Case {
    std::string text;
    size_t width;
    Lines lines;
  };
  const Case cases[] = {
      {"a bb ccc", 4, {"a bb", "ccc"}},
      {"a bb ccc", 3, {"a", "bb", "ccc"}},
      {"a bb ccc", 8, {"a bb ccc"}},
      {"  a \t\n bb  ", 10, {"a bb"}},
      {"", 5, {}},
      {" \t ", 5, {}},
      {"tiny enormousword end", 5, {"tiny", "enormousword", "end"}},
      {"\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9", 5, {"\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9"}},  // 5 characters, 10 bytes
      {"a\xC2\xA0"
       "b",
       5,
       {"a b"}},  // a no-break space separates words too
  };
  for (const Case& c : cases) EXPECT_EQ(wrap_words(c.text, c.width), c.lines) << c.text << " / " << c.width;
}

TEST(WrapHistoryLines, OneListPerEntryOldestFirstAt96) {
  std::string long_entry;
  for (int i = 0; i < 20; ++i) long_entry += "word ";  // 99 characters with the spaces
  const std::deque<std::string> history = {"old", "", long_entry};
  const auto wrapped = wrap_history_lines(history);
  ASSERT_EQ(wrapped.size(), 3u);
  EXPECT_EQ(wrapped[0], Lines{"old"});
  EXPECT_TRUE(wrapped[1].empty());
  ASSERT_EQ(wrapped[2].size(), 2u);
  EXPECT_EQ(wrapped[2][0].size(), 94u);  // 19 words
  EXPECT_EQ(wrapped[2][1], "word");
}

struct Journal {
  Lines lines;
  std::vector<bool> seen = std::vector<bool>(JOURNAL_ID_LIMIT, false);
  void add(uint32_t id, std::string_view text) { add_journal_entry(lines, seen, id, text); }
};

TEST(JournalEntry, BreaksAtTheFirstSpaceAfter31Characters) {
  Journal journal;
  // The first line's count starts at 0, so it needs 31 characters before a space; later lines 30.
  const std::string first = std::string(30, 'a') + " b " + std::string(30, 'c') + " d";
  journal.add(1, first);
  EXPECT_EQ(journal.lines, (Lines{std::string(30, 'a') + " b", std::string(30, 'c'), "d"}));

  journal.add(2, "second|entry");
  EXPECT_EQ(journal.lines.size(), 5u);
  EXPECT_EQ(journal.lines[3], "");  // separator
  EXPECT_EQ(journal.lines[4], "second entry");
}

TEST(JournalEntry, OncePerIdAndOnlyBelowTheLimit) {
  Journal journal;
  journal.add(7, "one");
  journal.add(7, "again");
  journal.add(1000, "ignored");
  journal.add(999, "last id");
  EXPECT_EQ(journal.lines, (Lines{"one", "", "last id"}));
  EXPECT_TRUE(journal.seen[7]);
  EXPECT_TRUE(journal.seen[999]);
}

TEST(JournalEntry, KeepsTheFirstThousandLines) {
  Journal journal;
  journal.lines.assign(999, "old");
  journal.add(3, "new");
  ASSERT_EQ(journal.lines.size(), 1000u);
  EXPECT_EQ(journal.lines.back(), "");  // the separator fits, the text does not
  EXPECT_TRUE(journal.seen[3]);
}

TEST(JournalEntry, EmptyTextStillAddsALine) {
  Journal journal;
  journal.add(0, "");
  EXPECT_EQ(journal.lines, Lines{""});
}

TEST(JournalEntry, ShortSeenListGrowsInsteadOfOverrunning) {
  Lines lines;
  std::vector<bool> seen;  // as a restored journal might hand it over
  add_journal_entry(lines, seen, 500, "text");
  EXPECT_EQ(lines, Lines{"text"});
  ASSERT_EQ(seen.size(), JOURNAL_ID_LIMIT);
  EXPECT_TRUE(seen[500]);
}

// Kept between frames: whatever changed in the history since the last call shows.
TEST(HistoryLayout, FollowsEveryChangeOfTheHistory) {
  HistoryLayout layout;
  std::deque<std::string> history = {"one", "two"};
  EXPECT_EQ(layout.lines(history), wrap_history_lines(history));
  history.push_back("three");
  EXPECT_EQ(layout.lines(history), wrap_history_lines(history));
  history.pop_front();  // full: the oldest goes as a new one comes
  history.push_back("three");
  EXPECT_EQ(layout.lines(history), wrap_history_lines(history));
  history[0] = "TWO";  // same count, other text
  EXPECT_EQ(layout.lines(history), wrap_history_lines(history));
  history.clear();
  EXPECT_TRUE(layout.lines(history).empty());
}

}  // namespace
}  // namespace quorin::ui
