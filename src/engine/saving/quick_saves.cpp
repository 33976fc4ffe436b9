/*
 * Wraps save_game and load_game for the quick slot keys. A quick load first lets pending saves
 * finish, then picks a slot and hands load_game a callback that clears the old game's prompt, hand
 * and sounds. That callback runs only after the file was accepted, so a refused load leaves them
 * alone.
 */
#include "engine/saving/quick_saves.h"

#include "audio/channel_ops.h"
#include "engine/saving/game_saves.h"
#include "engine/scene/view_switch.h"
#include "engine/sound/feedback.h"
#include "engine/sound/sound_handlers.h"
#include "engine/state/engine.h"
#include "engine/state/screen_transitions.h"

#include <filesystem>
#include <system_error>

namespace quorin {
namespace {

constexpr double BLACK_SECONDS = 1.0;

}  // namespace

bool quick_save(Engine& engine) {
  if (engine.world.view_state == VIEW_MENU || engine.menu_state.prompt_open) return false;
  return save_game(engine, QUICKSAVE_SLOT, "quicksave", true);
}

bool quick_load(Engine& engine, const std::function<void()>& transition) {
  settle_saves(engine);  // a quick save still being written is the newest one
  const uint32_t slot = newest_quick_slot(engine.settings_folder, &engine.world);
  // With an error code, exists answers false instead of throwing, so a failed lookup ends like a
  // missing file, without feedback.
  std::error_code ec;
  if (!std::filesystem::exists(save_file_path(engine.settings_folder, slot), ec)) return false;
  const bool loaded = load_game(engine, slot, [&engine, &transition] {
    // No later click may answer a prompt that is gone.
    engine.menu_state.prompt_open = false;
    engine.prompt_state = {};
    close_all_screens(engine);
    // Runs before the channels are freed below, so that a fade started by the transition can still
    // be heard.
    if (transition) transition();
    engine.world.held_item = 0;
    engine.cursor_code = CURSOR_DEFAULT;
    for (uint32_t ch = sound::CHANNEL_FIRST; ch <= sound::CHANNEL_LAST; ++ch) free_channel(engine, ch);
    engine.menu_state.game_running = true;
  });
  show_feedback(engine, loaded ? "Game loaded" : "Could not load the game");
  return loaded;
}

void quick_load_behind_black(Engine& engine) {
  quick_load(engine, [&engine] {
    audio::SharedMixer& mixer = engine_mixer(engine);
    // The fade of 1 second is as long as BLACK_SECONDS, so the sounds die away during the black
    // pass and are not cut off by the freeing after it.
    for (uint32_t channel = sound::CHANNEL_FIRST; channel <= sound::CHANNEL_LAST; ++channel)
      audio::fade_out_sound(mixer, channel, 1);
    pass_through_black(engine, BLACK_SECONDS);
  });
}

}  // namespace quorin
