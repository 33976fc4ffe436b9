/*
 * Writes the running game to slot files and restores it from them, with quick save and quick load
 * adding captions and cleanup. A load reads the file first, then takes any pending new-game
 * snapshot, runs the caller's before_apply, and only then applies the data. This order keeps the
 * running game in place when the file cannot be read, and lets the snapshot see the state before
 * it is replaced.
 */
#include "engine/screens/save_slots.h"

#include "base/log.h"
#include "engine/screens/engine_save_target.h"
#include "engine/sound/feedback.h"
#include "engine/sound/sound_handlers.h"
#include "engine/state/engine.h"
#include "save/save_file.h"

#include <system_error>

namespace quorin {

bool save_game(Engine& engine, uint32_t slot, std::string_view label) {
  const std::filesystem::path path = save_file_path(engine.settings_folder, slot);
  if (Status st = write_save(engine_save_sources(engine), path, label); !st) {
    log::error(log::Target::Engine, "Could not save game: {}", st.error().full());
    return false;
  }
  log::info(log::Target::Engine, "Game saved to {}", path.string());
  return true;
}

void take_new_game_snapshot(Engine& engine) {
  if (!engine.new_game_snapshot_pending) return;
  // Cleared before the write, so the snapshot is attempted once.
  engine.new_game_snapshot_pending = false;
  save_game(engine, NEW_GAME_SLOT, "new");
}

bool load_game(Engine& engine, uint32_t slot, const std::function<void()>& before_apply) {
  // Run after failed loads too, so the autosave interval counts from the attempt.
  const auto restart_autosave = [&engine] {
    engine.autosave_room = 0;
    engine.autosave_time = engine.clock_now();
  };
  // Reading comes before the snapshot, so loading NEW_GAME_SLOT uses the file's earlier contents
  // even if the snapshot then rewrites it.
  auto data = read_save_file(save_file_path(engine.settings_folder, slot), &engine.world);
  if (!data) {
    log::error(log::Target::Engine, "Could not load game: {}", data.error().full());
    restart_autosave();
    return false;
  }
  // A later new game must start from the game as defined, not from the one loaded now.
  take_new_game_snapshot(engine);
  engine.prompt_state.pending_choice.reset();  // it belonged to the game being replaced
  // Not reached when the read fails, so the caller's cleanup cannot disturb a game that goes on.
  if (before_apply) before_apply();
  EngineSaveTarget target(engine);
  const Status applied = apply_save(target, *data);
  // The restore empties the hand, so no item may stay on the pointer.
  if (engine.cursor_code >= CURSOR_ITEM_BASE) engine.cursor_code = CURSOR_DEFAULT;
  restart_autosave();
  if (!applied) {
    log::error(log::Target::Engine, "Could not load game: {}", applied.error().full());
    return false;
  }
  return true;
}

bool quick_save(Engine& engine) {
  // A refusal here shows no caption, unlike a failed write.
  if (engine.world.view_state == VIEW_MENU || engine.menu_state.prompt_open) return false;
  const bool saved = save_game(engine, QUICKSAVE_SLOT, "quicksave");
  show_feedback(engine, saved ? "Game saved" : "Could not save the game");
  return saved;
}

bool quick_load(Engine& engine, const std::function<void()>& transition) {
  const uint32_t slot = newest_quick_slot(engine.settings_folder, &engine.world);
  std::error_code ec;
  // The error_code overload does not throw; a path that cannot be checked counts as absent, and
  // the function returns without a caption.
  if (!std::filesystem::exists(save_file_path(engine.settings_folder, slot), ec)) return false;
  const bool loaded = load_game(engine, slot, [&engine, &transition] {
    // No later click may answer a prompt that is gone.
    engine.menu_state.prompt_open = false;
    engine.prompt_state = {};
    // A prompt is not a view to return to, so the one beneath it is restored before the transition
    // runs.
    if (engine.world.view_state == VIEW_PROMPT) engine.world.view_state = engine.world.prev_view_state;
    if (transition) transition();
    engine.world.held_item = 0;
    engine.cursor_code = CURSOR_DEFAULT;
    // Channels are emptied before the save is applied, so the replaced game's sounds do not play
    // on.
    for (uint32_t ch = 1; ch <= sound::CHANNEL_LAST; ++ch) free_channel(engine, ch);
    engine.menu_state.game_running = true;
  });
  show_feedback(engine, loaded ? "Game loaded" : "Could not load the game");
  return loaded;
}

}  // namespace quorin
