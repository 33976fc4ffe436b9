// Where the menu's buttons, list rows and prompt answers lie, in logical units (1024 x 768, y down,
// bounds inclusive; where two zones share an edge the one tested first wins). Prompt answers and
// choice rows are hit exactly where their lines are drawn.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace quorin {

inline constexpr uint32_t MENU_ITEM_BACK = 0;
inline constexpr uint32_t MENU_ITEM_NEW_GAME = 1;
inline constexpr uint32_t MENU_ITEM_OPTIONS = 2;
inline constexpr uint32_t MENU_ITEM_LOAD = 3;
inline constexpr uint32_t MENU_ITEM_SAVE = 4;
inline constexpr uint32_t MENU_ITEM_QUIT = 5;
inline constexpr uint32_t MENU_FIRST_ROW = 6;  // item 6 + r is list row r
inline constexpr uint32_t MENU_ROW_COUNT = 11;
inline constexpr size_t QUICK_ROW_FLAG = 11;  // slot_has_save entry of list row 0

// The item at (x, y) on a page: the six buttons on the main page; on the list pages the rows (on
// the load page only rows with a save) and then the back button.
std::optional<uint32_t> menu_item_at_point(uint32_t page, const std::array<bool, 12>& slot_has_save, float x, float y);

// A menu prompt's answer at y: 1 the upper row, 2 the lower one, 0 none.
uint32_t menu_prompt_answer_at(float y);

// A choice list's row at y for n choices: 1 to n the choices, n + 1 the empty bottom line, 0 none.
uint32_t choice_row_at(size_t n, float y);

}  // namespace quorin

namespace quorin {

struct Engine;

struct LogicalPoint {
  float x = 0;
  float y = 0;
};

// The pointer in logical units, through the renderer's interface scale and offset.
LogicalPoint logical_cursor(const Engine& engine);

}  // namespace quorin
