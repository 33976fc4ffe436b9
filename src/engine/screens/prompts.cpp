/*
 * Runs the menu's questions and the script's choice lists, which share prompt_state and
 * VIEW_PROMPT; menu_state.prompt_open tells them apart. For a menu question, show_prompt opens the
 * view, route_menu_click stores the pick and calls menu_action, and the second show_prompt call
 * closes the view and returns the pick. A choice instead goes to pick_choice, which closes the
 * view and calls the Lua function of that row.
 */
#include "engine/screens/prompts.h"

#include "base/log.h"
#include "engine/scene/view_switch.h"
#include "engine/screens/main_menu.h"
#include "engine/screens/menu_hit_test.h"
#include "engine/sound/feedback.h"
#include "engine/state/engine.h"
#include "engine/state/screen_transitions.h"
#include "engine/state/wait_pointer.h"
#include "script/lua_call.h"
#include "world/world_ops.h"

#include <array>
#include <string>

namespace quorin {
namespace {

// Lower answer, upper answer, question: the order the lines are drawn from the bottom up.
std::array<std::string_view, 3> prompt_texts(const MenuState& menu, uint32_t kind) {
  if (kind == MENU_ITEM_NEW_GAME) {
    // With no game running there is nothing to confirm, so the same two rows choose which game to
    // start.
    if (menu.game_running) return {"no", "yes", "Start a new game?"};
    return {"Morvaneth: Nightfold", "Morvaneth: Duskward", "Which game do you want to play?"};
  }
  if (kind == MENU_ITEM_QUIT) return {"no", "yes", "Quit the game?"};
  if (menu.page == PAGE_LOAD) return {"no", "yes", "Load a saved game?"};
  return {"no", "yes", "Replace saved game?"};
}

// c counts from 1 and must not exceed the number of choice functions.
void pick_choice(Engine& engine, uint32_t c) {
  PromptState& prompt = engine.prompt_state;
  World& world = engine.world;
  return_from_screen(engine);
  if (prompt.choice_list < world.choice_lists.size()) {
    // The list stores its selection from 0, so row 1 is saved as 0.
    world.choice_lists[prompt.choice_list].selected = static_cast<int32_t>(c - 1);
  }
  // Copied because the list is cleared next. Clearing before the call also means that nothing the
  // function puts there is wiped.
  const std::string function = prompt.choice_functions[c - 1];
  prompt.lines.clear();
  prompt.choice_functions.clear();
  // An item still in hand keeps its pointer.
  engine.cursor_code = hand_pointer(world.held_item);
  call_lua_function(engine.L(), function);
  resolve_current_ids(engine);
}

}  // namespace

bool show_prompt(Engine& engine, uint32_t kind) {
  MenuState& menu = engine.menu_state;
  PromptState& prompt = engine.prompt_state;
  // An open prompt means this is the second call, so the text for kind is not needed.
  if (menu.prompt_open) {
    menu.prompt_open = false;
    return_from_screen(engine);
    prompt.lines.clear();
    prompt.highlight.reset();
    return menu.picked_upper;
  }
  show_feedback(engine, "");
  prompt.lines.clear();
  prompt.highlight.reset();
  prompt.choice_functions.clear();
  for (std::string_view text : prompt_texts(menu, kind)) prompt.lines.emplace_back(text);
  open_screen(engine, VIEW_PROMPT);
  menu.prompt_open = true;
  menu.prompt_item = kind;
  menu.picked_upper = false;
  menu.picked_lower = false;
  return false;
}

void route_menu_click(Engine& engine, bool click) {
  PromptState& prompt = engine.prompt_state;
  const float y = logical_cursor(engine).y;
  const bool menu_prompt = engine.menu_state.prompt_open;
  const size_t n = prompt.choice_functions.size();
  const uint32_t c = menu_prompt ? menu_prompt_answer_at(y) : choice_row_at(n, y);
  prompt.highlight.reset();
  if (c != 0) prompt.highlight = menu_prompt ? (c == 1 ? 1u : 0u) : n - c + 1;
  if (!click || c == 0) return;
  prompt.highlight.reset();
  if (menu_prompt) {
    // Stored before menu_action runs, since show_prompt returns picked_upper.
    engine.menu_state.picked_upper = c == 1;
    engine.menu_state.picked_lower = c == 2;
    menu_action(engine, true);
  } else if (c <= n) {
    // The empty row n + 1 is highlighted under the pointer, but a click on it picks nothing.
    pick_choice(engine, c);
  }
}

void close_open_prompt(Engine& engine) {
  PromptState& prompt = engine.prompt_state;
  if (engine.world.view_state == VIEW_PROMPT) return_from_screen(engine);
  // Left set, this would make the next show_prompt call report an answer instead of asking.
  engine.menu_state.prompt_open = false;
  engine.menu_state.hovered_item.reset();
  prompt.lines.clear();
  prompt.highlight.reset();
  prompt.choice_functions.clear();
}

}  // namespace quorin
