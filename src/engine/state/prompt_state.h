// The lines of an open yes/no prompt or choice list.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quorin {

struct PromptState {
  std::optional<size_t> highlight;  // the line under the pointer
  std::vector<std::string> lines;
};

}  // namespace quorin
