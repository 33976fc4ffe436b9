#include "engine/saving/game_saves.h"

#include "base/log.h"
#include "engine/saving/engine_save_target.h"
#include "engine/sound/feedback.h"
#include "engine/state/engine.h"
#include "engine/state/screen_transitions.h"
#include "save/save_check.h"
#include "save/save_file.h"
#include "save/save_writer.h"

#include <string>
#include <vector>

namespace quorin {

bool save_game(Engine& engine, uint32_t slot, std::string_view label, bool announce) {
  const auto data = gather_save_data(engine_save_sources(engine), label);
  if (!data) {
    log::error(log::Target::Engine, "Could not save game: {}", data.error().full());
    if (announce) show_feedback(engine, "Could not save the game");
    return false;
  }
  // The worker reads the text back as a load would before it replaces the slot's file: a script may
  // show a picture by a name no load accepts, or hold more than a save may.
  engine.save_worker->submit({save_file_path(engine.settings_folder, slot), format_save_data(*data),
                              world_counts(engine.world), slot, announce});
  return true;
}

namespace {

bool report(Engine& engine, const std::vector<FinishedSave>& finished) {
  bool all_saved = true;
  for (const FinishedSave& done : finished) {
    all_saved = all_saved && done.saved;
    if (done.slot == NEW_GAME_SLOT) {
      if (done.saved)
        engine.new_game_snapshot_pending = false;
      else
        engine.new_game_snapshot_lost = true;
    }
    if (done.announce) show_feedback(engine, done.saved ? "Game saved" : "Could not save the game");
  }
  return all_saved;
}

// The reason alone: a refusal of the file as a whole carries the path as its message.
std::string refusal_reason(const Error& error, const std::filesystem::path& path) {
  if (error.message() != path.string() || error.causes().empty()) return error.full();
  std::string reason = error.causes().front();
  for (size_t i = 1; i < error.causes().size(); ++i) reason += ": " + error.causes()[i];
  return reason;
}

}  // namespace

void report_finished_saves(Engine& engine) { report(engine, engine.save_worker->take_finished()); }

bool settle_saves(Engine& engine) {
  engine.save_worker->wait_idle();
  return report(engine, engine.save_worker->take_finished());
}

bool take_new_game_snapshot(Engine& engine) {
  settle_saves(engine);
  if (!engine.new_game_snapshot_pending || engine.new_game_snapshot_lost) return false;
  if (save_game(engine, NEW_GAME_SLOT, "new")) return true;
  engine.new_game_snapshot_lost = true;
  return false;
}

bool load_game(Engine& engine, uint32_t slot, const std::function<void()>& before_apply) {
  const auto restart_autosave = [&engine] {
    engine.autosave_room = 0;
    engine.autosave_time = engine.clock_now();
  };
  // A save asked for just before is what the player means to load.
  settle_saves(engine);
  const std::filesystem::path path = save_file_path(engine.settings_folder, slot);
  auto data = read_save_file(path, &engine.world);
  if (!data) {
    log::warn(log::Target::Engine, "save {} refused: {}", path.string(), refusal_reason(data.error(), path));
    log::error(log::Target::Engine, "Could not load game: {}", data.error().full());
    restart_autosave();
    return false;
  }
  // The snapshot's room is only the last one the script defined; the new game's own function
  // enters the first room.
  if (slot == NEW_GAME_SLOT) data->cur_room = 0;
  // A later new game must start from the game as defined, not from the one loaded now.
  take_new_game_snapshot(engine);
  if (before_apply) before_apply();
  // The loaded game starts with no screen open over it and no list waiting: whatever the old game's
  // timers asked for, during the pass through black too, belonged to the game being replaced.
  engine.prompt_state.pending_choice.reset();
  close_all_screens(engine);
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

}  // namespace quorin
