// Reading the command line into LaunchOptions.
#pragma once

#include "launch/launch_options.h"

#include <optional>
#include <string>
#include <vector>

namespace quorin {

struct CommandLine {
  LaunchOptions options;
  std::optional<std::string> game_folder;  // the last --game, used without any test
  bool console = false;
};

// The arguments after the program name. Nothing (std::nullopt) means a usage error: an unknown
// argument, a missing or malformed value, -h or --help.
std::optional<CommandLine> parse_command_line(const std::vector<std::string>& args);

// Whether "--console" appears anywhere among the arguments.
bool wants_console(const std::vector<std::string>& args);

}  // namespace quorin
