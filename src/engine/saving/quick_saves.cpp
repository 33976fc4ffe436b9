#include "engine/saving/quick_saves.h"

#include "audio/channel_ops.h"
#include "engine/saving/game_saves.h"
#include "engine/scene/view_switch.h"
#include "engine/sound/feedback.h"
#include "engine/sound/sound_handlers.h"
#include "engine/state/engine.h"

#include <filesystem>
#include <system_error>

namespace quorin {
namespace {

constexpr int32_t SWITCH_ZOOM = 2002;
constexpr int32_t SWITCH_ZOOM_OUT = 32;
constexpr double BLACK_SECONDS = 1.0;

}  // namespace

bool quick_save(Engine& engine) {
  if (engine.world.view_state == VIEW_MENU || engine.menu_state.prompt_open) return false;
  const bool saved = save_game(engine, QUICKSAVE_SLOT, "quicksave");
  show_feedback(engine, saved ? "Game saved" : "Could not save the game");
  return saved;
}

bool quick_load(Engine& engine, const std::function<void()>& transition) {
  const uint32_t slot = newest_quick_slot(engine.settings_folder, &engine.world);
  std::error_code ec;
  if (!std::filesystem::exists(save_file_path(engine.settings_folder, slot), ec)) return false;
  const bool loaded = load_game(engine, slot, [&engine, &transition] {
    // No later click may answer a prompt that is gone.
    engine.menu_state.prompt_open = false;
    engine.prompt_state = {};
    if (engine.world.view_state == VIEW_PROMPT) engine.world.view_state = engine.world.prev_view_state;
    if (transition) transition();
    engine.world.held_item = 0;
    engine.cursor_code = CURSOR_DEFAULT;
    for (uint32_t ch = 1; ch <= sound::CHANNEL_LAST; ++ch) free_channel(engine, ch);
    engine.menu_state.game_running = true;
  });
  show_feedback(engine, loaded ? "Game loaded" : "Could not load the game");
  return loaded;
}

void quick_load_behind_black(Engine& engine) {
  quick_load(engine, [&engine] {
    audio::SharedMixer& mixer = engine_mixer(engine);
    for (uint32_t channel = 1; channel <= sound::CHANNEL_LAST; ++channel) audio::fade_out_sound(mixer, channel, 1);
    switch_view(engine, SWITCH_ZOOM, "black");
    if (engine.loop_hooks.wait_seconds) engine.loop_hooks.wait_seconds(engine, BLACK_SECONDS);
    switch_view(engine, SWITCH_ZOOM_OUT, "");
  });
}

}  // namespace quorin
