#include "engine/loop/quick_load.h"

#include "audio/channel_ops.h"
#include "base/log.h"
#include "engine/loop/waiting.h"
#include "engine/scene/click_actions.h"
#include "engine/scene/view_switch.h"
#include "engine/screens/save_slots.h"
#include "engine/sound/feedback.h"
#include "engine/sound/sound_handlers.h"
#include "engine/state/engine.h"
#include "save/save_file.h"

#include <filesystem>
#include <system_error>

namespace quorin {
namespace {

constexpr int32_t SWITCH_ZOOM = 2002;
constexpr int32_t SWITCH_ZOOM_OUT = 32;
constexpr double BLACK_SECONDS = 1.0;

void close_prompt(Engine& engine) {
  // A prompt left open would answer a later click although nothing shows it any more.
  engine.menu_state.prompt_open = false;
  engine.prompt_state = {};
  if (engine.world.view_state == VIEW_PROMPT) std::swap(engine.world.view_state, engine.world.prev_view_state);
}

}  // namespace

void quick_load(Engine& engine) {
  const uint32_t slot = newest_quick_slot(engine.settings_folder, &engine.world);
  const std::filesystem::path path = save_file_path(engine.settings_folder, slot);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;
  if (auto checked = read_save_file(path, &engine.world); !checked.ok()) {
    log::error(log::Target::Engine, "Could not load game: {}", checked.error().message());
    show_feedback(engine, "Could not load the game");
    return;
  }

  close_prompt(engine);
  drop_held_item(engine);
  audio::SharedMixer& mixer = engine_mixer(engine);
  for (uint32_t channel = 1; channel <= sound::CHANNEL_LAST; ++channel) audio::fade_out_sound(mixer, channel, 1);
  switch_view(engine, SWITCH_ZOOM, "black");
  wait_seconds(engine, BLACK_SECONDS);
  switch_view(engine, SWITCH_ZOOM_OUT, "");
  for (uint32_t channel = 1; channel <= sound::CHANNEL_LAST; ++channel) audio::free_sound(mixer, channel);
  if (!load_game(engine, slot)) {
    show_feedback(engine, "Could not load the game");
    return;
  }
  engine.menu_state.game_running = true;
  show_feedback(engine, "Game loaded");
}

}  // namespace quorin
