// Gathering the engine's parts at start-up.
#pragma once

#include "base/error.h"
#include "base/screen_size.h"
#include "gfx/gpu_state.h"
#include "launch/launch_options.h"
#include "options/settings.h"
#include "platform/platform.h"

#include <filesystem>
#include <lua.hpp>
#include <memory>
#include <optional>
#include <utility>

namespace quorin {

struct Engine;
using FunctionRegistrar = Status (*)(lua_State* L, std::weak_ptr<Engine> engine);

inline constexpr std::string_view WINDOW_TITLE = "Morvaneth: Duskward";

// Reads the settings (startup_settings), opens the window (the display mode only without --windowed),
// sets up the GPU and builds the engine on them (engine_assemble). Window and GPU failures come back
// as errors for "startup failed: {}".
Result<std::shared_ptr<Engine>> engine_startup(std::filesystem::path game_folder, LaunchOptions options,
                                               FunctionRegistrar register_functions);

// The settings file with the --opt pairs applied, RESOLUTION made usable and the game folder's script.
Settings startup_settings(const std::filesystem::path& settings_folder, const LaunchOptions& options,
                          const std::filesystem::path& game_folder);

struct StartupDevices {
  Platform platform;
  gfx::GpuState renderer;
};

// Creates the Lua state and builds the engine around the devices, then hands the mixer its volumes
// and the renderer the view and filter settings. Works on any devices: a platform without a window
// and a renderer on a back end without a GPU make an engine that runs without a display.
Result<std::shared_ptr<Engine>> engine_assemble(StartupDevices devices, std::filesystem::path game_folder,
                                                std::filesystem::path settings_folder, Settings settings,
                                                LaunchOptions options, FunctionRegistrar register_functions);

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
