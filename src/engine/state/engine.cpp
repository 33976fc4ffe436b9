#include "engine/state/engine.h"

#include "base/log.h"

#include <utility>

namespace quorin {
namespace {

// Destroys a member now, in the order the caller chooses, leaving it empty (moved-from).
template <typename T>
void release_now(T& member) {
  T gone = std::move(member);
}

GameState initial_game_state(Settings settings, ClockPace pace) {
  GameState state(pace);
  state.settings = std::move(settings);
  state.world = world_new();
  return state;
}

}  // namespace

Engine::Engine(EngineParts parts)
    : GameState(initial_game_state(std::move(parts.settings), clock_pace_for(parts.launch_options))),
      lua(std::move(parts.lua)),
      game_folder(std::move(parts.game_folder)),
      settings_folder(std::move(parts.settings_folder)),
      archive(game_folder),
      renderer(std::move(parts.renderer)),
      platform(std::move(parts.platform)),
      audio(audio::start_audio(clock.follows_frames() ? audio::OutputPace::Frames : audio::OutputPace::RealTime)),
      sky_dome(render::build_sky_dome()),
      launch_options(std::move(parts.launch_options)) {}

Engine::~Engine() {
  // Every way out of the program passes here: the saves asked for reach the disk before anything goes.
  save_worker.reset();
  // C++ would destroy the members in reverse; the resources go in declaration order instead.
  release_now(lua);
  archive.unmount();
  release_now(renderer);
  release_now(platform);
  audio.reset();
  video_player.reset();
}

std::shared_ptr<Engine> engine_new(EngineParts parts, FunctionRegistrar register_functions) {
  auto engine = std::make_shared<Engine>(std::move(parts));
  if (auto registered = register_functions(engine->L(), engine); !registered) {
    log::error(log::Target::Engine, "registering qr* functions failed: {}", registered.error().full());
  }
  return engine;
}

audio::SharedMixer& engine_mixer(Engine& engine) { return engine.audio->mixer(); }

}  // namespace quorin
