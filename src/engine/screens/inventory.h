// The inventory: opening and closing it, picking up and using items, item definitions and hints.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorin {

struct Engine;
struct GameState;

inline constexpr uint32_t CURSOR_OVER_ITEM = 22;
inline constexpr uint32_t INVENTORY_CELL_COUNT = 110;  // 10 columns by 11 rows, 1-based

// Hint kinds of qrHints and qrHintsSet.
inline constexpr int32_t HINTS_OFF = 0;
inline constexpr int32_t HINTS_ON = 1;
inline constexpr int32_t HINT_OPEN = 2;   // the inventory opens
inline constexpr int32_t HINT_PICK = 3;   // the hint item is picked up
inline constexpr int32_t HINT_LEAVE = 4;  // the inventory is left holding the hint item
inline constexpr int32_t HINT_ITEM = 5;   // qrHintsSet: the hint item's name
inline constexpr int32_t HINTS_ARM = 6;

// The grid cell at a logical point: 10 * row + column, 0 in a gap or off the grid.
uint32_t inventory_cell_at(float x, float y);

// A pointer event on the inventory screen at cursor_pos: a move (`click` false) or a left release.
void inventory_click(Engine& engine, bool click);
// Puts the item in hand back, if any.
void drop_held_item(GameState& state);

// qrHints: 0 off, 1 on, 2 to 4 one hint (once per arming), 6 arms them all.
void show_hint(GameState& state, int32_t kind);
// qrHintsSet: 2 to 4 a hint's text, 5 the item hints 3 and 4 are about.
void hints_set(GameState& state, int32_t kind, std::string_view text);
// qrInventorySet: the bound item's texts, and its icon picture in the item's slot.
void inventory_set_item(Engine& engine, std::string_view icon, std::string_view title, std::string_view refusal,
                        std::string_view refusal_audio);

}  // namespace quorin
