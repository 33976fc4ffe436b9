// The lines of an open yes/no prompt or choice list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorin {

struct PromptState {
  std::optional<size_t> highlight;  // the line under the pointer
  std::vector<std::string> lines;
  // The functions of the choice list on screen, first choice first, and the list they came from:
  // a pick runs what was shown even when a script changed the lists meanwhile.
  std::vector<std::string> choice_functions;
  uint64_t choice_list = 0;
  // A list asked for while the menu was up, shown when the game's views are back; a new game or a
  // load drops it.
  std::optional<std::string> pending_choice;
};

}  // namespace quorin
