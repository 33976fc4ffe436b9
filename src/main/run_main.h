// The program body: console, logger, command line, game folder, engine, scripts.
#pragma once

#include "launch/launch_options.h"

#include <filesystem>

namespace quorin {

// Returns the process exit code (usage and fatal errors end the process themselves).
int run_main(int argc, char** argv);

// Engine start-up, the scripts and the release of the engine, for a found game folder.
int run_game(const std::filesystem::path& game_folder, LaunchOptions options);

}  // namespace quorin
