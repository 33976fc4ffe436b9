// Running the engine's script and then the game's, and qrInit.
#pragma once

#include "base/error.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include <lua.hpp>

namespace quorin {

struct Engine;

// A script file found by the search rules, read whole.
struct ScriptFile {
  std::filesystem::path path;  // also the chunk name
  std::vector<uint8_t> bytes;  // converted to the native layout when precompiled
  bool binary = false;         // load as a precompiled chunk
};

// The name joined to the game folder (an absolute name unchanged), with the extension "qr", else
// "lua". A .qr whose first byte is 0x1B is a precompiled chunk and is converted. Errors: "Script
// file not found: {qr path}", a read error, a conversion error.
Result<ScriptFile> find_script(const std::filesystem::path& game_folder, std::string_view name);

// Sets the globals for automated runs, then runs "quorin" and the game's script (the --script
// value, else SCRIPT), stopping with success as soon as a quit has been requested after a script.
// A script that fails to load or raises gives "{path}: {Lua error}".
Status run_script(Engine& engine);

// qrInit: mounts the archives and loads the interface pictures, once per run.
void init_assets(Engine& engine);

}  // namespace quorin
