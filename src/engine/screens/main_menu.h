// The game's main menu and its pages.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorin {

struct Engine;

void show_menu(Engine& engine);
// qrMenuSet: seven pictures (panel, continue, new, options, load, save, quit), then the new-game and
// bonus-game functions.
void menu_set(Engine& engine, const std::array<std::string, 9>& texts);
void menu_set_ex(Engine& engine, int32_t key, std::string_view text);

}  // namespace quorin
