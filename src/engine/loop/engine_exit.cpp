/*
 * Ends the program or the running game. Both ways of quitting write the settings before they set
 * the quit flag; aborting frees the sounds and opens the menu instead.
 */
#include "engine/loop/engine_exit.h"

#include "audio/channel_ops.h"
#include "audio/channel_roles.h"
#include "base/log.h"
#include "engine/loop/waiting.h"
#include "engine/scene/view_switch.h"
#include "engine/screens/main_menu.h"
#include "engine/state/engine.h"

namespace quorin {
namespace {

void write_back_settings(const Engine& engine) {
  // Comes before the early return, so the keeper is retired even in runs that write no settings.
  engine.settings_keeper->retire();
  if (engine.launch_options.suppresses_settings_write()) return;
  if (auto saved = save_settings(engine.settings, engine.settings_folder / "quorin.cfg"); !saved) {
    log::warn(log::Target::Engine, "saving settings: {}", saved.error().full());
  }
}

}  // namespace

void terminate_engine(Engine& engine) {
  if (!engine.engine_flags.quit_requested) {
    switch_to_black(engine);
    wait_seconds(engine, 1.0);
  }
  write_back_settings(engine);
  engine.engine_flags.quit_requested = true;
}

void quit_on_request(Engine& engine) {
  if (engine.engine_flags.quit_requested) return;
  write_back_settings(engine);
  engine.engine_flags.quit_requested = true;
}

void abort_to_menu(Engine& engine) {
  // The flags are set before show_menu, so the menu opens with the game already marked as ended.
  engine.menu_state.aborted = true;
  engine.menu_state.game_running = false;
  audio::SharedMixer& mixer = engine_mixer(engine);
  // The range includes CHANNEL_LAST; channels with nothing loaded are passed over.
  for (uint64_t channel = sound::CHANNEL_FIRST; channel <= sound::CHANNEL_LAST; ++channel) {
    if (audio::is_sound_loaded(mixer, channel)) audio::free_sound(mixer, channel);
  }
  show_menu(engine);
}

}  // namespace quorin
