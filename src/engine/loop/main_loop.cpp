/*
 * Sets up the cursor, the hooks and the first view, runs the --exec chunk once, then repeats one
 * fixed pass until a quit is requested. Each pass handles input before it ticks the frame, and
 * looks at autosaves and finished saves after it.
 */
#include "engine/loop/main_loop.h"

#include "base/log.h"
#include "engine/loop/engine_exit.h"
#include "engine/loop/frame_tick.h"
#include "engine/loop/input_handling.h"
#include "engine/loop/waiting.h"
#include "engine/saving/autosave.h"
#include "engine/saving/game_saves.h"
#include "engine/screens/choice_lists.h"
#include "engine/screens/main_menu.h"
#include "engine/state/engine.h"
#include "engine/state/screen_transitions.h"
#include "script/lua_call.h"
#include "script/lua_state.h"

#include <string>

namespace quorin {
namespace {

void run_exec(lua_State* L, const std::string& source) {
  int status = luaL_loadbuffer(L, source.data(), source.size(), "--exec");
  if (status == 0) status = lua_pcall(L, 0, 0, 0);
  if (status == 0) return;
  // Null when the error object is neither a string nor a number. The text belongs to the Lua
  // stack, so it is logged before the pop.
  const char* message = lua_tostring(L, -1);
  log::error(log::Target::Engine, "--exec: {}", message ? message : "(error object is not a string)");
  lua_pop(L, 1);
  if (status == LUA_ERRMEM) collect_lua_garbage(L);
}

}  // namespace

void main_loop(Engine& engine) {
  const gfx::Vec2 size = engine.renderer.frame.target_size;
  engine.cursor_pos = {size.x * 0.5f, size.y * 0.5f};
  engine.mouse_grabbed = false;
  // Set before the first view opens and before --exec runs, so both find the hooks in place.
  engine.loop_hooks = {&wait_seconds, &terminate_engine};
  if (engine.settings.menu_defined) {
    show_menu(engine);
  } else {
    enter_game_view(engine, VIEW_NODE);
  }
  log::info(log::Target::Engine, "Entering main loop...");
  if (engine.launch_options.exec_lua) {
    const std::string source = *engine.launch_options.exec_lua;
    run_exec(engine.L(), source);
  }

  // Tested only between passes: a quit that arrives in the input batch still gets its frame tick
  // and save report.
  while (!engine.engine_flags.quit_requested) {
    const std::vector<InputRecord> batch = pump_platform_events(engine.platform);
    handle_input_batch(engine, batch);
    show_pending_choice(engine);
    frame_tick(engine);
    apply_autosave_rule(engine);
    report_finished_saves(engine);
  }
  // The player hears how a save asked for just before quitting went; the engine's teardown waits
  // for the disk on every other way out too.
  settle_saves(engine);
}

}  // namespace quorin
