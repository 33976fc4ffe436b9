// Gathering the engine's parts at start-up.
#pragma once

#include "base/error.h"
#include "base/screen_size.h"
#include "launch/launch_options.h"
#include "options/settings.h"

#include <filesystem>
#include <lua.hpp>
#include <memory>
#include <optional>
#include <utility>

namespace quorin {

struct Engine;
using FunctionRegistrar = Status (*)(lua_State* L, std::weak_ptr<Engine> engine);

inline constexpr std::string_view WINDOW_TITLE = "Morvaneth: Duskward";

// Reads the settings and applies the --opt pairs, opens the window (the display mode only without
// --windowed), sets up the GPU, creates the Lua state and builds the engine, then hands the mixer its
// volumes. Window and GPU failures come back as errors for "startup failed: {}".
Result<std::shared_ptr<Engine>> engine_startup(std::filesystem::path game_folder, LaunchOptions options,
                                               FunctionRegistrar register_functions);

// Each --opt pair in order; an unknown key is a warning and changes nothing.
void apply_port_overrides(Settings& settings, const LaunchOptions& options);

// While SCRIPT is the default "quorin", the game folder's quorin.cfg may name the game's script;
// nothing else of that file is taken. A missing file changes nothing silently; one that cannot be
// read (a FIFO, a device, an oversized file) is a warning, as for the user's settings file, since
// the run then takes the engine's own script for the game's.
void adopt_game_folder_script(Settings& settings, const std::filesystem::path& game_folder);

// --windowed, else a non-zero RESOLUTION, else 1280 x 720.
ScreenSize startup_window_size(const Settings& settings, const std::optional<std::pair<uint32_t, uint32_t>>& windowed);

}  // namespace quorin
