// The saves the menu makes and loads, each answering whether it worked, so the menu can tell the
// player the truth.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorin {

struct Engine;

bool menu_save_game(Engine& engine, uint32_t slot, std::string_view label);
// Takes the new-game snapshot first when none was taken yet this run, so a later new game never
// starts from a loaded one.
bool menu_load_game(Engine& engine, uint32_t slot);

}  // namespace quorin
