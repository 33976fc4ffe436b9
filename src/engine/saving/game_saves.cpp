#include "engine/saving/game_saves.h"

#include "base/log.h"
#include "engine/saving/engine_save_target.h"
#include "engine/state/engine.h"
#include "save/save_file.h"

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
  engine.new_game_snapshot_pending = false;
  save_game(engine, NEW_GAME_SLOT, "new");
}

bool load_game(Engine& engine, uint32_t slot, const std::function<void()>& before_apply) {
  const auto restart_autosave = [&engine] {
    engine.autosave_room = 0;
    engine.autosave_time = engine.clock_now();
  };
  auto data = read_save_file(save_file_path(engine.settings_folder, slot), &engine.world);
  if (!data) {
    log::error(log::Target::Engine, "Could not load game: {}", data.error().full());
    restart_autosave();
    return false;
  }
  // A later new game must start from the game as defined, not from the one loaded now.
  take_new_game_snapshot(engine);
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

}  // namespace quorin
