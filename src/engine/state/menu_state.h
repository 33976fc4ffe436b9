// The main menu, its pages and the game-running flag.
#pragma once

#include "base/screen_size.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorin {

enum MenuPage : uint32_t {
  PAGE_MAIN = 0,
  PAGE_LOAD = 1,
  PAGE_SAVE = 2,
  PAGE_OPTIONS = 4,
  PAGE_PORT_OPTIONS_1 = 5,
  PAGE_PORT_OPTIONS_2 = 6,
};

struct MenuState {
  std::optional<uint32_t> hovered_item;
  bool prompt_open = false;
  uint32_t prompt_item = 0;
  std::array<std::string, 7> pictures;  // panel, continue, new game, options, load, save, quit
  std::string new_game_func;
  std::string bonus_game_func;
  std::array<std::string, 11> slot_lines;
  std::vector<std::string> option_rows;                     // the option page's row texts, rebuilt when a value changes
  std::optional<std::vector<ScreenSize>> port_resolutions;  // read once per visit of the port pages
  std::optional<std::string> open_func;
  std::optional<std::string> quit_func;
  std::optional<std::string> menu_picture;
  std::optional<std::string> menu_music;
  std::array<bool, 12> slot_has_save{};
  uint32_t page = PAGE_MAIN;
  uint32_t saved_view_state = 0;
  int32_t saved_ambience = 0;
  bool save_label_func = false;  // save labels come from the script function "save"
  bool escape_opens_menu = false;
  bool aborted = false;  // neither open_func nor quit_func runs any more
  bool game_running = false;
  bool load_disabled = false;
  bool save_disabled = false;
  bool picked_upper = false;
  bool picked_lower = false;
};

}  // namespace quorin
