/*
 * Runs a chain of early returns that ends in a save, with autosave_room and autosave_time as the
 * memory between calls.
 */
#include "engine/saving/autosave.h"

#include "engine/saving/game_saves.h"
#include "engine/state/engine.h"
#include "script/lua_call.h"

#include <string>

namespace quorin {

void apply_autosave_rule(Engine& engine) {
  if (!engine.settings.port.AUTOSAVE || !engine.menu_state.game_running) return;
  const World& world = engine.world;
  const uint64_t room = world.current_room;
  const EngineFlags& flags = engine.engine_flags;
  if (world.view_state != VIEW_NODE || flags.input_locked || flags.waiting || room == 0 ||
      room == engine.autosave_room) {
    return;
  }
  if (engine.autosave_room == 0) {
    engine.autosave_room = room;
    return;
  }
  // A room entered too early is not forgotten: autosave_room keeps the old value, so later calls
  // test again until the 20 seconds have passed.
  if (engine.clock_now() - engine.autosave_time < AUTOSAVE_MIN_INTERVAL) return;
  std::string label;
  if (engine.menu_state.save_label_func) label = call_lua_function_for_string(engine.L(), "save").value_or("");
  save_game(engine, AUTOSAVE_SLOT, label);
  engine.autosave_time = engine.clock_now();
  engine.autosave_room = room;
}

}  // namespace quorin
