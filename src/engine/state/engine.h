// The one engine state: everything the running game needs, owned by the program entry.
//
// One std::shared_ptr (the entry's) owns it; every qr closure and test hook holds a std::weak_ptr,
// so a call made while the engine is being released finds it gone. Single-threaded: the blocks are
// plain members, and the rule that matters is never to hold a reference into a block (above all the
// World's lists) across a call into Lua or into anything that may run a script.
#pragma once

#include "archive/asset_source.h"
#include "audio/audio_output.h"
#include "base/error.h"
#include "base/worker_pool.h"
#include "engine/state/click_guard.h"
#include "engine/state/game_state.h"
#include "engine/state/loop_hooks.h"
#include "engine/state/render_fx.h"
#include "engine/state/settings_keeper.h"
#include "gfx/gpu_state.h"
#include "imgload/decoded_picture.h"
#include "launch/launch_options.h"
#include "platform/platform.h"
#include "render/ambience_blend.h"
#include "render/sky_dome.h"
#include "save/save_worker.h"
#include "script/lua_state.h"
#include "ui/text_wrap.h"
#include "video/video_player.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorin {

// The parts gathered by the start-up, moved into the engine.
struct EngineParts {
  Platform platform;
  std::filesystem::path game_folder;
  std::filesystem::path settings_folder;
  Settings settings;
  gfx::GpuState renderer;
  LaunchOptions launch_options;
  LuaState lua;
};

// The game state and the devices beside it (subclassing keeps `engine.world` and the like working
// wherever the whole engine is at hand; an operation that needs no device takes GameState or less).
struct Engine : GameState, std::enable_shared_from_this<Engine> {
  explicit Engine(EngineParts parts);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  // Releases the members in declaration order, the Lua state first, so that no script runs while
  // the rest goes and the GL context goes before its window.
  ~Engine();

  lua_State* L() const { return lua.get(); }

  LuaState lua;
  std::filesystem::path game_folder;
  std::filesystem::path settings_folder;
  AssetSource archive;
  gfx::GpuState renderer;
  std::vector<PixelBuffer> picture_spares;      // decode buffers kept from one view switch to the next
  std::unique_ptr<WorkerPool> picture_workers;  // started by the first view switch
  Platform platform;
  std::unique_ptr<audio::AudioOutput> audio;
  RenderFx render_fx{clock_now(), clock_now()};
  std::string font_name;
  std::optional<DecodedPicture> startup_font;  // what qrInit loaded, for games that never call qrFont
  std::optional<VideoPlayer> video_player;
  std::vector<render::SkyVertex> sky_dome;
  render::AmbienceBlend ambience_blend;
  ui::HistoryLayout history_layout;
  Clock::time_point frame_clock = clock_now();
  Clock::time_point timer_clock = clock_now();
  LaunchOptions launch_options;
  uint64_t autosave_room = 0;  // 0: no autosave yet
  Clock::time_point autosave_time = clock_now();
  CursorPos cursor_pos;
  bool mouse_grabbed = false;
  float frame_step = 1.0f;  // sixtieths of a second
  float fov = 45.0f;
  bool hotspot_key_held = false;
  bool history_key_held = false;
  bool new_game_snapshot_pending = true;  // until the snapshot is on disk
  bool new_game_snapshot_lost = false;    // its write failed: later new games cannot start
  std::unique_ptr<SaveWorker> save_worker = std::make_unique<SaveWorker>();
  ClickGuard click_guard;
  uint32_t frame_counter = 0;  // frames ticked so far; --snap, --shot and --input count in it
  LoopHooks loop_hooks;
  // Shared with the quit watch, whose last resort may outlive the engine by a moment.
  std::shared_ptr<SettingsKeeper> settings_keeper = std::make_shared<SettingsKeeper>();
};

// Registers the qr functions in the engine's Lua state. Handed in by the caller so that the state
// needs nothing of the script interface that sits above it.
using FunctionRegistrar = Status (*)(lua_State* L, std::weak_ptr<Engine> engine);

// Builds the engine around its parts: creates the world, starts the audio output and the sky dome,
// registers the qr functions (a failure is logged and construction goes on). Never fails.
std::shared_ptr<Engine> engine_new(EngineParts parts, FunctionRegistrar register_functions);

// The sound mixer, present from construction until release.
audio::SharedMixer& engine_mixer(Engine& engine);

}  // namespace quorin
