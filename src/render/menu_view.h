// What the menu and inventory screens read from the engine, gathered once per frame. The row texts
// are built by the engine when a page opens or a value changes, so a frame draws without building
// strings.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quorin::render {

inline constexpr uint32_t MENU_PAGE_MAIN = 0;
inline constexpr uint32_t MENU_PAGE_LOAD = 1;
inline constexpr uint32_t MENU_PAGE_SAVE = 2;
inline constexpr uint32_t MENU_PAGE_OPTIONS = 4;
inline constexpr uint32_t MENU_PAGE_PORT_OPTIONS_1 = 5;
inline constexpr uint32_t MENU_PAGE_PORT_OPTIONS_2 = 6;

inline constexpr uint32_t MENU_ITEM_COUNT = 6;      // continue, new game, options, load, save, quit
inline constexpr uint32_t MENU_FIRST_ROW_ITEM = 6;  // item 6 + r is list row r
inline constexpr size_t QUICK_SLOT_FLAG = 11;       // slot_has_save entry of the quicksave/autosave row

struct MenuView {
  uint32_t page = MENU_PAGE_MAIN;
  std::optional<uint32_t> hovered_item;
  bool game_running = false;
  bool load_disabled = false;
  bool save_disabled = false;
  bool has_menu_picture = false;  // a menu background was given: it is in SLOT_LOGO
  // The page's list: the eleven slot lines on the load and save pages, option_page_rows on the
  // option pages.
  std::span<const std::string> rows;
  std::array<bool, 12> slot_has_save{};  // by slot number; QUICK_SLOT_FLAG stands for row 0
};

struct InventoryView {
  std::span<const uint64_t> items;  // the inventory list; position 0 is the dummy
  uint64_t held_item = 0;
};

}  // namespace quorin::render
