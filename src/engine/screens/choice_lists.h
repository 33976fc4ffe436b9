// Choice lists that scripts put on screen; the pick is answered by the prompt rows.
#pragma once

#include <string_view>

namespace quorin {

struct GameState;

// qrChoiceGo: shows the named list, first choice topmost, and returns at once. An empty list
// changes nothing. A list shown meanwhile is replaced. While another screen, a film, the menu or
// one of its prompts is up, or the engine passes through black, the list is kept pending instead.
void choice_go(GameState& state, std::string_view name);

// Shows the pending list once the game's own views are back; the main loop calls it every pass.
void show_pending_choice(GameState& state);

}  // namespace quorin
