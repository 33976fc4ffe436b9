#include "engine/screens/choice_lists.h"

#include "base/log.h"
#include "engine/sound/feedback.h"
#include "engine/state/game_state.h"
#include "world/world_ops.h"

#include <string>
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
  world.prev_view_state = world.view_state;
  world.view_state = VIEW_PROMPT;
  state.cursor_code = CURSOR_CHOICE;
}

}  // namespace quorin
