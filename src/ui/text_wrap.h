// Line wrapping of journal entries and of the message history.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace quorin::ui {

inline constexpr size_t JOURNAL_ID_LIMIT = 1000;
inline constexpr size_t JOURNAL_LINE_LIMIT = 1000;
inline constexpr size_t HISTORY_WRAP_WIDTH = 96;

// Greedy word wrap at `width` characters (not bytes). White space runs separate words; a word
// longer than the width stands alone, uncut. No words, no lines.
std::vector<std::string> wrap_words(std::string_view text, size_t width);

// One list of lines per history entry, oldest first.
std::vector<std::vector<std::string>> wrap_history_lines(const std::deque<std::string>& history);

// wrap_history_lines, kept between frames: the history page shows every frame while its key is
// held, and its text changes rarely.
class HistoryLayout {
 public:
  // Re-wraps only when the history differs from the one last given.
  const std::vector<std::vector<std::string>>& lines(const std::deque<std::string>& history);

 private:
  std::deque<std::string> source_;
  std::vector<std::vector<std::string>> wrapped_;
};

// Adds a journal entry once per id below JOURNAL_ID_LIMIT: an empty separator line when the journal
// has lines, then the text broken at the first space after about 31 characters. The journal keeps
// its first JOURNAL_LINE_LIMIT lines. `seen` holds a flag per id.
void add_journal_entry(std::vector<std::string>& lines, std::vector<bool>& seen, uint32_t id, std::string_view text);

}  // namespace quorin::ui
