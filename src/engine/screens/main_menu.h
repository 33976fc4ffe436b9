// The game's main menu: its pages, their buttons and rows, and what each of them does.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorin {

struct Engine;

inline constexpr uint32_t CURSOR_MENU = 18;
inline constexpr uint32_t CHANNEL_MENU_MUSIC = 7;
inline constexpr uint32_t SLOT_MENU_PICTURES = 38;  // panel, then the six buttons in 39..44
inline constexpr int32_t MENU_AMBIENCE = 319;       // no sky preset: the menu has no sky
inline constexpr int32_t MENU_KEY_MUSIC = 40;
inline constexpr int32_t MENU_KEY_OPEN_FUNC = 3006;
inline constexpr int32_t MENU_KEY_PICTURE = 3008;
inline constexpr int32_t MENU_KEY_QUIT_FUNC = 3012;

// qrMenuSet: seven pictures (panel, continue, new, options, load, save, quit), then the new-game and
// bonus-game functions. The main loop then opens the menu when it starts.
void menu_set(Engine& engine, const std::array<std::string, 9>& texts);
void menu_set_ex(Engine& engine, int32_t key, std::string_view text);

// qrMenuShow, the loop's start, qrAbort and Escape: fades the game out and the menu in. Any prompt
// that is up closes unanswered.
void show_menu(Engine& engine);
// Fades the menu out and, when a game runs, its view and sounds back in.
void leave_menu(Engine& engine);
// When the menu or one of its prompts is on top again, takes back its background picture and its
// pointer from the screen that covered it (the journal shares the picture slot).
void reclaim_menu_look(Engine& engine);

// The item under the pointer on the current page.
std::optional<uint32_t> menu_item_at(const Engine& engine);
// Records the hovered item; with `click` carries out its action (or the answered prompt's).
void menu_action(Engine& engine, bool click);

// The option page's row texts, rebuilt after a page change or a changed value so that frames only
// draw them.
void refresh_option_rows(Engine& engine);

}  // namespace quorin
