/*
 * Breaks text into lines in two ways. History entries are wrapped by characters, before a word
 * would overflow, and HistoryLayout keeps the result with a copy of its source to compare against.
 * Journal entries are cut by Latin-1 bytes, at a space once the line is long enough, so their
 * lines can run past the mark.
 */
#include "ui/text_wrap.h"

#include "base/game_text.h"
#include "base/unicode.h"

namespace quorin::ui {

std::vector<std::string> wrap_words(std::string_view text, size_t width) {
  std::vector<std::string> lines;
  std::string line;
  size_t line_chars = 0;
  for (const std::string_view word : split_unicode_whitespace(text)) {
    const size_t word_chars = character_count(word);
    if (line_chars == 0) {
      line.assign(word);
      line_chars = word_chars;
    } else if (line_chars + 1 + word_chars > width) {
      // At width 10, "hello" and "world" need 5 + 1 + 5 = 11, so the second word starts a new
      // line.
      lines.push_back(std::move(line));
      line.assign(word);
      line_chars = word_chars;
    } else {
      line.append(" ").append(word);
      line_chars += 1 + word_chars;
    }
  }
  if (line_chars > 0) lines.push_back(std::move(line));
  return lines;
}

std::vector<std::vector<std::string>> wrap_history_lines(const std::deque<std::string>& history) {
  std::vector<std::vector<std::string>> out;
  out.reserve(history.size());
  for (const std::string& entry : history) out.push_back(wrap_words(entry, HISTORY_WRAP_WIDTH));
  return out;
}

const std::vector<std::vector<std::string>>& HistoryLayout::lines(const std::deque<std::string>& history) {
  if (history != source_) {
    source_ = history;
    wrapped_ = wrap_history_lines(history);
  }
  return wrapped_;
}

void add_journal_entry(std::vector<std::string>& lines, std::vector<bool>& seen, uint32_t id, std::string_view text) {
  if (id >= JOURNAL_ID_LIMIT) return;
  if (seen.size() < JOURNAL_ID_LIMIT) seen.resize(JOURNAL_ID_LIMIT, false);
  if (seen[id]) return;
  // The id stays marked even if the line limit below cuts its text off, so the entry is not added
  // again later.
  seen[id] = true;

  if (!lines.empty()) lines.emplace_back();
  const std::string bytes = string_to_latin1(text);
  const std::string_view view(bytes);
  size_t start = 0, counter = 0;
  for (size_t p = 0; p < bytes.size(); ++p) {
    // The first line can break from offset 31 on. After a break the counter also counts the space
    // itself, so later lines can break after 30 bytes.
    if (bytes[p] == ' ' && counter >= 31) {
      lines.push_back(game_text_to_string(view.substr(start, p - start)));
      start = p + 1;
      counter = 0;
    }
    ++counter;
  }
  lines.push_back(game_text_to_string(view.substr(start)));
  if (lines.size() > JOURNAL_LINE_LIMIT) lines.resize(JOURNAL_LINE_LIMIT);
}

}  // namespace quorin::ui
