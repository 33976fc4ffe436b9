// Questions at the bottom of the screen: the menu's yes/no prompts and game choice, and the
// script's choice lists. Both are answered with the pointer in VIEW_PROMPT.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorin {

struct Engine;

inline constexpr uint32_t CURSOR_CHOICE = 20;

// Called twice per menu question by the action that asks it (1 new game, 5 quit, 6..16 a slot
// row): the first call opens the prompt and answers false, the call after the answer closes it
// and answers whether the upper row was picked.
bool show_prompt(Engine& engine, uint32_t kind);

// Pointer in VIEW_PROMPT: highlights the row under it; with `click` picks it.
void route_menu_click(Engine& engine, bool click);

// Closes whatever prompt is up without answering it, back to the view beneath.
void close_open_prompt(Engine& engine);

}  // namespace quorin
