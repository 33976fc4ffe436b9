/*
 * Lays out the menu: an optional background picture, the panel, then either the main buttons or a
 * list page, and the fade over it all. Hovering is one item number covering both buttons and list
 * rows, with rows starting at MENU_FIRST_ROW_ITEM. Highlights are a second, additive push of the
 * same picture or text. Sizes come from the texture slots, with a 128-unit square standing in for
 * an empty one.
 */
#include "render/menu_screen.h"

#include "render/scene_views.h"
#include "ui/text_quads.h"

#include <algorithm>

namespace quorin::render {

namespace {

constexpr gfx::Color WHITE = {1, 1, 1, 1};
constexpr gfx::Color DISABLED_GREY = {0.5f, 0.5f, 0.5f, 1};
constexpr gfx::Color EMPTY_SLOT_GREY = {0.6f, 0.6f, 0.6f, 1};
constexpr gfx::Color HIGHLIGHT = {0, 1, 1, 0.5f};
constexpr std::array<float, 4> FULL_UV = {0, 0, 1, 1};
constexpr float EMPTY_PICTURE_SIZE = 128;

void push_picture(gfx::FrameBuilder& frame, uint32_t slot, float x, float y, gfx::Vec2 size, const gfx::Color& color,
                  gfx::BlendCode dst) {
  frame.push_screen_rect(slot, gfx::BLEND_SRC_ALPHA, dst, color, {x, y, x + size.x, y + size.y}, FULL_UV);
}

void push_row(gfx::FrameBuilder& frame, float x, size_t row, std::string_view text, const gfx::Color& color,
              gfx::BlendCode dst) {
  // Rows are 16 units apart from 476 down, so row 3 sits at 524.
  ui::push_text(frame, x, 476 + 16 * static_cast<float>(row), text, color, gfx::BLEND_SRC_ALPHA, dst, 1);
}

std::optional<size_t> hovered_row(const MenuView& view) {
  // Items below the first row are buttons; testing that first keeps the subtraction from going
  // below zero. The result may still lie past the rows, which the callers check.
  if (!view.hovered_item || *view.hovered_item < MENU_FIRST_ROW_ITEM) return std::nullopt;
  return *view.hovered_item - MENU_FIRST_ROW_ITEM;
}

uint32_t title_slot(uint32_t page) {
  switch (page) {
    case MENU_PAGE_LOAD:
      return SLOT_MENU_LOAD;
    case MENU_PAGE_SAVE:
      return SLOT_MENU_SAVE;
    case MENU_PAGE_OPTIONS:
    case MENU_PAGE_PORT_OPTIONS_1:
    case MENU_PAGE_PORT_OPTIONS_2:
      return SLOT_MENU_OPTIONS;
    default:
      // An out-of-range slot marks a page without a title; draw_list_page then draws no option
      // rows either, just the button at the bottom.
      return gfx::TEXTURE_SLOT_COUNT;
  }
}

void draw_main_page(gfx::FrameBuilder& frame, const MenuView& view, gfx::Vec2 ref) {
  // Without a running game the continue button is skipped, but the others keep their places
  // because y depends on the index: item 3 stays at 432 + 108 = 540 plus the offset.
  for (uint32_t i = view.game_running ? 0 : 1; i < MENU_ITEM_COUNT; ++i) {
    // Indices 3 and 4 are the load and save buttons, in the order of the slots after
    // SLOT_MENU_CONTINUE.
    const bool disabled = (i == 3 && view.load_disabled) || (i == 4 && view.save_disabled);
    draw_menu_picture(frame, SLOT_MENU_CONTINUE + i, 456 + ref.x, 432 + ref.y + 36 * static_cast<float>(i), 112, 120,
                      view.hovered_item == i, disabled);
  }
}

// Row 0, the quicksave/autosave row, is only offered for loading, and only when it holds a save.
void draw_slot_rows(gfx::FrameBuilder& frame, const MenuView& view) {
  const bool load = view.page == MENU_PAGE_LOAD;
  const size_t count = std::min(view.rows.size(), MENU_LIST_ROWS);
  const std::optional<size_t> hovered = hovered_row(view);
  bool hovered_shown = false;
  for (size_t r = 0; r < count; ++r) {
    // Row 0 has its flag at QUICK_SLOT_FLAG; the other rows use their own index.
    const bool has_save = view.slot_has_save[r == 0 ? QUICK_SLOT_FLAG : r];
    if (r == 0 && !(load && has_save)) continue;
    // An empty slot is greyed only when loading, since a save can go into it.
    push_row(frame, 392, r, view.rows[r], load && !has_save ? EMPTY_SLOT_GREY : WHITE, gfx::BLEND_ONE_MINUS_SRC_ALPHA);
    // Set only for a row that was pushed, so a skipped row 0 or an index past the list gets no
    // highlight, and the dereference below is valid.
    hovered_shown |= hovered == r;
  }
  if (hovered_shown) push_row(frame, 392, *hovered, view.rows[*hovered], HIGHLIGHT, gfx::BLEND_ONE);
}

void draw_option_rows(gfx::FrameBuilder& frame, const MenuView& view) {
  const size_t count = std::min(view.rows.size(), MENU_LIST_ROWS);
  for (size_t r = 0; r < count; ++r) push_row(frame, 367, r, view.rows[r], WHITE, gfx::BLEND_ONE_MINUS_SRC_ALPHA);
  const std::optional<size_t> hovered = hovered_row(view);
  // Without the bound, a hovered item past the list would read beyond `rows`.
  if (hovered && *hovered < count) push_row(frame, 367, *hovered, view.rows[*hovered], HIGHLIGHT, gfx::BLEND_ONE);
}

void draw_list_page(gfx::FrameBuilder& frame, const MenuView& view, gfx::Vec2 ref) {
  const uint32_t title = title_slot(view.page);
  if (title < gfx::TEXTURE_SLOT_COUNT) {
    const gfx::Vec2 size = menu_slot_size(frame, title);
    // Titles are drawn at three quarters of their picture's size.
    push_picture(frame, title, 464 + ref.x, 388 + ref.y, {0.75f * size.x, 0.75f * size.y}, WHITE,
                 gfx::BLEND_ONE_MINUS_SRC_ALPHA);
  }
  if (view.page == MENU_PAGE_LOAD || view.page == MENU_PAGE_SAVE) {
    draw_slot_rows(frame, view);
  } else if (title < gfx::TEXTURE_SLOT_COUNT) {
    draw_option_rows(frame, view);
  }
  // Reuses the continue picture as item 0, which every list page shares.
  draw_menu_picture(frame, SLOT_MENU_CONTINUE, 448 + ref.x, 622 + ref.y, 128, 128, view.hovered_item == 0u, false);
}

}  // namespace

gfx::Vec2 menu_slot_size(const gfx::FrameBuilder& frame, uint32_t slot) {
  // The range test comes before the lookup, so an out-of-range slot never indexes the table.
  const gfx::SlotInfo info = slot < gfx::TEXTURE_SLOT_COUNT ? frame.slots[slot] : gfx::SlotInfo{};
  if (!info.filled) return {EMPTY_PICTURE_SIZE, EMPTY_PICTURE_SIZE};
  return {static_cast<float>(info.width), static_cast<float>(info.height)};
}

void draw_menu_picture(gfx::FrameBuilder& frame, uint32_t slot, float x, float y, float sx, float sy, bool selected,
                       bool disabled) {
  const gfx::Vec2 picture = menu_slot_size(frame, slot);
  // `sx` and `sy` are the size a 128 x 128 picture would get, and others scale in proportion: 128
  // x 64 at 112, 120 becomes 112 x 60.
  const gfx::Vec2 size{picture.x * sx / EMPTY_PICTURE_SIZE, picture.y * sy / EMPTY_PICTURE_SIZE};
  push_picture(frame, slot, x, y, size, disabled ? DISABLED_GREY : WHITE, gfx::BLEND_ONE_MINUS_SRC_ALPHA);
  // A disabled entry stays grey without a highlight, even under the pointer.
  if (selected && !disabled) push_picture(frame, slot, x, y, size, HIGHLIGHT, gfx::BLEND_ONE);
}

FadeProgress draw_menu(gfx::FrameBuilder& frame, const MenuView& view, FadeProgress fade, float frame_step,
                       int32_t fade_speed) {
  if (view.has_menu_picture) draw_picture(frame, gfx::SLOT_LOGO, gfx::BLEND_ONE, gfx::BLEND_ONE, WHITE);
  const gfx::Vec2 panel = menu_slot_size(frame, SLOT_MENU_PANEL);
  // Half the panel's size is taken off, which centres it on (512, 220) whatever its picture
  // measures.
  push_picture(frame, SLOT_MENU_PANEL, 512 - panel.x / 2, 220 - panel.y / 2, panel, WHITE,
               gfx::BLEND_ONE_MINUS_SRC_ALPHA);
  // Every button is placed against the new-game picture, so pictures of one size line up.
  const gfx::Vec2 new_game = menu_slot_size(frame, SLOT_MENU_NEW_GAME);
  // A 128 x 112 picture gives no offset; a 100 x 100 one moves everything placed with `ref` by
  // (14, 6).
  const gfx::Vec2 ref{(128 - new_game.x) / 2, (112 - new_game.y) / 2};
  if (view.page == MENU_PAGE_MAIN) {
    draw_main_page(frame, view, ref);
  } else {
    draw_list_page(frame, view, ref);
  }
  return draw_fade(frame, fade, frame_step, fade_speed);
}

}  // namespace quorin::render
