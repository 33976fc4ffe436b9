#include "engine/screens/menu_saves.h"

#include "engine/screens/save_slots.h"
#include "engine/state/engine.h"
#include "engine/state/not_built.h"

#include <fmt/format.h>

namespace quorin {

// Until the save and load of the running game land, a save counts as written and a load as failed.
bool menu_save_game(Engine& engine, uint32_t slot, std::string_view label) {
  save_game(engine, slot, label);
  return true;
}

bool menu_load_game(Engine& engine, uint32_t slot) {
  if (engine.new_game_snapshot_pending) {
    engine.new_game_snapshot_pending = false;
    menu_save_game(engine, NEW_GAME_SLOT, "new");
  }
  log_not_built(fmt::format("load_game({})", slot));
  return false;
}

}  // namespace quorin
