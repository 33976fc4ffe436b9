#include "engine/loop/main_loop.h"

#include "base/log.h"
#include "engine/loop/engine_exit.h"
#include "engine/loop/frame_tick.h"
#include "engine/loop/input_handling.h"
#include "engine/loop/key_commands.h"
#include "engine/loop/waiting.h"
#include "engine/screens/choice_lists.h"
#include "engine/screens/main_menu.h"
#include "engine/screens/save_slots.h"
#include "engine/state/engine.h"
#include "script/lua_call.h"

#include <string>

namespace quorin {
namespace {

void run_exec(lua_State* L, const std::string& source) {
  int status = luaL_loadbuffer(L, source.data(), source.size(), "--exec");
  if (status == 0) status = lua_pcall(L, 0, 0, 0);
  if (status == 0) return;
  const char* message = lua_tostring(L, -1);
  log::error(log::Target::Engine, "--exec: {}", message ? message : "(error object is not a string)");
  lua_pop(L, 1);
}

}  // namespace

void main_loop(Engine& engine) {
  const gfx::Vec2 size = engine.renderer.frame.target_size;
  engine.cursor_pos = {size.x * 0.5f, size.y * 0.5f};
  engine.mouse_grabbed = false;
  engine.loop_hooks = {&wait_seconds, &terminate_engine, &handle_key};
  if (engine.settings.menu_defined) {
    show_menu(engine);
  } else {
    engine.world.prev_view_state = engine.world.view_state;
    engine.world.view_state = VIEW_NODE;
  }
  log::info(log::Target::Engine, "Entering main loop...");
  if (engine.launch_options.exec_lua) {
    const std::string source = *engine.launch_options.exec_lua;
    run_exec(engine.L(), source);
  }

  while (!engine.engine_flags.quit_requested) {
    const std::vector<InputRecord> batch = pump_platform_events(engine.platform);
    handle_input_batch(engine, batch);
    show_pending_choice(engine);
    frame_tick(engine);
    apply_autosave_rule(engine);
  }
}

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
  if (engine.clock_now() - engine.autosave_time < AUTOSAVE_MIN_INTERVAL) return;
  std::string label;
  if (engine.menu_state.save_label_func) label = call_lua_function_for_string(engine.L(), "save").value_or("");
  save_game(engine, AUTOSAVE_SLOT, label);
  engine.autosave_time = engine.clock_now();
  engine.autosave_room = room;
}

}  // namespace quorin
