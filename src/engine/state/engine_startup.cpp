/*
 * Start-up runs as a chain in which each step feeds the next: the settings decide the window, the
 * window's handle is needed for the GPU set-up, and both devices are moved into the engine
 * together with a new Lua state. A failed window, GPU or Lua step returns its error at once and no
 * engine is made. Settings that need a live mixer, renderer or window are applied only after the
 * engine exists.
 */
#include "engine/state/engine_startup.h"

#include "audio/channel_ops.h"
#include "base/file_io.h"
#include "base/log.h"
#include "base/unicode.h"
#include "engine/state/engine.h"
#include "gamepad/gamepad.h"
#include "platform/display_mode.h"

#include <algorithm>
#include <string_view>

namespace quorin {
namespace {

// Negative volumes count as 0, so 7 gives 0.7 and -3 gives 0.0.
float tenth(int32_t volume) { return static_cast<float>(std::max(volume, 0)) / 10.0f; }

// The clamp comes before the cast: -1 cast directly would become 4294967295.
uint32_t level(int32_t volume) { return static_cast<uint32_t>(std::max(volume, 0)); }

}  // namespace

void apply_port_overrides(Settings& settings, const LaunchOptions& options) {
  for (const auto& [key, value] : options.port_overrides) {
    if (!set_port_option(settings.port, key, value)) {
      log::warn(log::Target::Engine, "--opt: unknown port option {}", key);
    }
  }
}

// The file is parsed into a separate Settings, so its other keys cannot overwrite the player's. A
// SCRIPT already changed by the settings file or by --opt returns before the game folder is read.
void adopt_game_folder_script(Settings& settings, const std::filesystem::path& game_folder) {
  if (settings.SCRIPT != "quorin") return;
  const auto bytes = read_file_or_warn(game_folder / "quorin.cfg", FileKind::Settings, log::Target::Engine);
  if (!bytes) return;
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (!is_valid_utf8(text)) return;
  Settings game = default_settings();
  parse_settings(game, text);
  settings.SCRIPT = game.SCRIPT;
}

ScreenSize startup_window_size(const Settings& settings, const std::optional<std::pair<uint32_t, uint32_t>>& windowed) {
  if (windowed) return *windowed;
  const ScreenSize resolution = settings.port.RESOLUTION;
  if (resolution.first != 0 || resolution.second != 0) return resolution;
  return {1280, 720};
}

// The order matters: the --opt pairs go in first, so a RESOLUTION given there also passes through
// usable_resolution, and a SCRIPT given there is seen before the game folder's file is considered.
Settings startup_settings(const std::filesystem::path& settings_folder, const LaunchOptions& options,
                          const std::filesystem::path& game_folder) {
  Settings settings = load_settings(settings_folder / "quorin.cfg");
  apply_port_overrides(settings, options);
  settings.port.RESOLUTION = usable_resolution(settings.port.RESOLUTION);
  adopt_game_folder_script(settings, game_folder);
  return settings;
}

Result<std::shared_ptr<Engine>> engine_startup(std::filesystem::path game_folder, LaunchOptions options,
                                               FunctionRegistrar register_functions) {
  std::filesystem::path settings_folder = settings_dir();
  remove_stale_settings_temporaries(settings_folder);
  Settings settings = startup_settings(settings_folder, options, game_folder);

  const auto [width, height] = startup_window_size(settings, options.window_size);
  auto platform = start_platform(WINDOW_TITLE, width, height, false, options.window_pos);
  if (!platform) return std::move(platform).error();
  // Runs that replay input or take pictures show what their frames and items ask, whoever moves
  // the display's pointer meanwhile (tests share one display).
  platform->player_input = !options.fixed_frame_step();
  attach_gamepad(*platform, gamepad_init());
  if (!options.window_size) {
    apply_display_mode(*platform, settings.port.DISPLAY, settings.port.RESOLUTION.first,
                       settings.port.RESOLUTION.second);
  }
  // On failure the platform is still a local here, so returning the error also destroys it.
  auto renderer = gfx::gpu_setup(window_handle(*platform), settings.VSYNC);
  if (!renderer) return std::move(renderer).error();
  return engine_assemble(StartupDevices{std::move(platform).value(), std::move(renderer).value()},
                         std::move(game_folder), std::move(settings_folder), std::move(settings), std::move(options),
                         register_functions);
}

// Only a failed Lua state is returned as an error; a failed registration of the qr functions is
// logged inside engine_new and the engine is still returned.
Result<std::shared_ptr<Engine>> engine_assemble(StartupDevices devices, std::filesystem::path game_folder,
                                                std::filesystem::path settings_folder, Settings settings,
                                                LaunchOptions options, FunctionRegistrar register_functions) {
  auto lua = LuaState::create();
  if (!lua) return std::move(lua).error();

  auto engine = engine_new(
      EngineParts{std::move(devices.platform), std::move(game_folder), std::move(settings_folder), std::move(settings),
                  std::move(devices.renderer), std::move(options), std::move(lua).value()},
      register_functions);

  // Read from the engine, since the settings parameter was moved from in the call above.
  const PortOptions& po = engine->settings.port;
  // The master volume goes in as a fraction (VOLUME 8 becomes 0.8), while the three group volumes
  // go to group_volumes as whole levels.
  audio::set_mix_volumes(engine_mixer(*engine), tenth(po.VOLUME),
                         audio::group_volumes(level(po.VOLUME_MUSIC), level(po.VOLUME_VOICE), level(po.VOLUME_FX)));
  engine->renderer.frame.view_mode = po.VIEW;
  engine->renderer.frame.fsr_enabled = po.FILTER;
  set_gamepad_enabled(engine->platform, po.GAMEPAD);
  // F11 flips this value: it must start as what the window really is.
  engine->settings.FULLSCREEN = window_fullscreen(engine->platform);
  return engine;
}

}  // namespace quorin
