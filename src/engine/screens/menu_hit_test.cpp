/*
 * Turns a pointer position into a menu item, prompt answer or choice row by testing fixed
 * rectangles and the drawn prompt lines. The tests expect logical units, so logical_cursor
 * converts the pointer first. A miss is nullopt for menu items, where 0 is a valid item, and 0 for
 * prompts and choices.
 */
#include "engine/screens/menu_hit_test.h"

#include "engine/state/engine.h"
#include "engine/state/menu_state.h"
#include "render/prompt_lines.h"

namespace quorin {
namespace {

bool inside(float v, float lo, float hi) { return v >= lo && v <= hi; }

using render::PROMPT_LINE_HEIGHT;
using render::prompt_line_top;

constexpr size_t MENU_PROMPT_LINES = 3;  // lower answer, upper answer, question

bool on_button_column(float x) { return inside(x, 448, 576); }

}  // namespace

std::optional<uint32_t> menu_item_at_point(uint32_t page, const std::array<bool, 12>& slot_has_save, float x, float y) {
  if (page == PAGE_MAIN) {
    if (!on_button_column(x)) return std::nullopt;
    // Counting down gives a shared edge to the lower button: y = 516 ends item 0 and starts item
    // 1, so 1 is returned.
    for (uint32_t i = MENU_ITEM_QUIT + 1; i-- > 0;) {
      const float top = 480 + 36 * static_cast<float>(i);
      if (inside(y, top, top + 36)) return i;
    }
    return std::nullopt;
  }
  if (page == 3 || page > PAGE_PORT_OPTIONS_2) return std::nullopt;
  if (inside(x, 256, 768)) {
    for (uint32_t r = MENU_ROW_COUNT; r-- > 0;) {
      const float top = 482 + 16 * static_cast<float>(r);
      if (!inside(y, top, top + 16)) continue;
      // At y = 498 an empty row 1 is skipped, yet row 0, which ends there, can still match through
      // entry 11.
      if (page == PAGE_LOAD && !slot_has_save[r == 0 ? QUICK_ROW_FLAG : r]) continue;
      return MENU_FIRST_ROW + r;
    }
  }
  if (on_button_column(x) && inside(y, 663, 698)) return MENU_ITEM_BACK;
  return std::nullopt;
}

uint32_t menu_prompt_answer_at(float y) {
  const float upper = prompt_line_top(MENU_PROMPT_LINES, 1);
  if (inside(y, upper, upper + PROMPT_LINE_HEIGHT)) return 1;
  const float lower = prompt_line_top(MENU_PROMPT_LINES, 0);
  if (inside(y, lower, lower + PROMPT_LINE_HEIGHT)) return 2;
  return 0;
}

uint32_t choice_row_at(size_t n, float y) {
  // Row i is line n + 1 - i: the first choice topmost, the empty line at the bottom.
  for (size_t i = 1; i <= n + 1; ++i) {
    const float row_top = prompt_line_top(n + 1, n + 1 - i);
    if (inside(y, row_top, row_top + PROMPT_LINE_HEIGHT)) return static_cast<uint32_t>(i);
  }
  return 0;
}

}  // namespace quorin

namespace quorin {

LogicalPoint logical_cursor(const Engine& engine) {
  const gfx::FrameBuilder& f = engine.renderer.frame;
  // The offset goes before the scale: with offset 100 and scale 2, pointer x 612 becomes 256.
  return {(engine.cursor_pos.x - f.ui_offset.x) / f.ui_scale, (engine.cursor_pos.y - f.ui_offset.y) / f.ui_scale};
}

}  // namespace quorin
