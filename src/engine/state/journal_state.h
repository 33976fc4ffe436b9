// The player's journal: its lines, the ids already added and its pictures and sounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorin {

inline constexpr size_t JOURNAL_ID_COUNT = 1000;

struct JournalState {
  std::vector<std::string> lines;
  std::vector<bool> seen = std::vector<bool>(JOURNAL_ID_COUNT, false);  // by entry id
  std::string journal_picture;
  std::string journal_font;
  std::string open_sound;
  std::string page_sound;
  std::string close_sound;
  uint32_t first_line = 0;  // first line of the page shown
};

}  // namespace quorin
