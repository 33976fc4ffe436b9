#include "engine/screens/choice_lists.h"

#include "base/log.h"
#include "engine/sound/feedback.h"
#include "engine/state/game_state.h"
#include "engine/state/screen_transitions.h"
#include "world/world_ops.h"

#include <string>
#include <utility>
#include <vector>

namespace quorin {
namespace {

constexpr uint32_t CURSOR_CHOICE = 20;

}  // namespace

void choice_go(GameState& state, std::string_view name) {
  World& world = state.world;
  const Result<uint64_t> id = retrieve_id(world, TYPE_CHOICE, name);
  if (!id.ok()) {
    log::error(log::Target::Engine, "qrChoiceGo: {}", id.error().full());
    return;
  }
  // A list the player's own action asks for leads; an empty one changes nothing.
  if (!world.choice_lists[*id].choices.empty()) player_action_leads(state);
  // A list takes the clicks of whatever it covers, and its pick returns to the view under it: it
  // replaces a list on screen, and waits while any other screen, a film or the menu is up.
  const bool replaces = world.view_state == VIEW_PROMPT && !state.menu_state.prompt_open;
  if (!replaces && screens_hold_lists(state)) {
    log::info(log::Target::Engine, "qrChoiceGo: '{}' waits until {}", name, list_wait_reason(state));
    state.prompt_state.pending_choice = std::string(name);
    return;
  }
  world.binds[type_index(TYPE_CHOICE)] = *id;
  const std::vector<Choice> choices = world.choice_lists[*id].choices;
  if (choices.empty()) return;

  show_feedback(state, "");
  // Rows are drawn from the end of the list upward, below an empty line.
  PromptState& prompt = state.prompt_state;
  prompt.lines.assign(1, std::string());
  prompt.highlight.reset();
  prompt.choice_functions.clear();
  for (auto it = choices.rbegin(); it != choices.rend(); ++it) prompt.lines.push_back(it->text);
  // The list on screen keeps its own entries, so a pick still works after a script changes the lists.
  for (const Choice& choice : choices) prompt.choice_functions.push_back(choice.function);
  prompt.choice_list = *id;
  // A list replacing the one on screen returns, once picked, to the view under both.
  open_screen(state, VIEW_PROMPT);
  state.cursor_code = CURSOR_CHOICE;
}

void show_pending_choice(GameState& state) {
  PromptState& prompt = state.prompt_state;
  if (!prompt.pending_choice) return;
  if (screens_hold_lists(state)) return;
  const std::string name = std::move(*prompt.pending_choice);
  prompt.pending_choice.reset();
  choice_go(state, name);
}

}  // namespace quorin
