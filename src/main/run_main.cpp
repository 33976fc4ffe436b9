#include "main/run_main.h"

#include "base/log.h"
#include "engine/api/api_table.h"
#include "engine/api/quit_watch.h"
#include "engine/api/script_startup.h"
#include "engine/state/engine.h"
#include "engine/state/engine_startup.h"
#include "main/command_line.h"
#include "main/fatal.h"
#include "main/game_folder.h"
#include "main/usage.h"

#include <algorithm>
#include <string>
#include <vector>

namespace quorin {

int run_main(int argc, char** argv) {
  const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  // A console of its own only matters where standard error does not already reach a terminal;
  // on this platform it always does, so the pass only notes the wish.
  (void)wants_console(args);
  log::init_logging();

  auto command_line = parse_command_line(args);
  if (!command_line) print_usage_and_exit();

  std::filesystem::path folder;
  if (command_line->game_folder) {
    folder = *command_line->game_folder;
  } else if (auto found = find_game_folder()) {
    folder = std::move(*found);
  } else {
    fatal("Morvaneth game folder not found; pass --game <dir>");
  }
  return run_game(folder, std::move(command_line->options));
}

int run_game(const std::filesystem::path& game_folder, LaunchOptions options) {
  auto engine = engine_startup(game_folder, std::move(options), register_api);
  if (!engine) fatal("startup failed: " + engine.error().full());
  arm_last_resort(**engine);
  if (auto ran = run_script(**engine); !ran) log::error(log::Target::Run, "{}", ran.error().full());
  scripts_ended(**engine);
  engine->reset();
  return 0;
}

}  // namespace quorin
