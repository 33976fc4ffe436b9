// Checks on a run's log as a player's sequence of events.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorin::testing {

// The lines in the order given, each found after the one before.
inline void expect_in_order(const std::string& text, const std::vector<std::string>& lines) {
  size_t at = 0;
  for (const std::string& line : lines) {
    const size_t found = text.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing after position " << at << ": " << line << "\n" << text;
    at = found + line.size();
  }
}

}  // namespace quorin::testing
