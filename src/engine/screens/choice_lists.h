// Choice lists that scripts put on screen; the pick is answered by the prompt rows.
#pragma once

#include <string_view>

namespace quorin {

struct GameState;

// qrChoiceGo: shows the named list, first choice topmost, and returns at once. An empty list
// changes nothing.
void choice_go(GameState& state, std::string_view name);

}  // namespace quorin
