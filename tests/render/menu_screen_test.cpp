/*
 * Renders menu pages from a MenuView and compares the resulting quads, then checks the text rows
 * that option_page_rows builds from Settings. The fixture keeps the frame and fade state between
 * draws, while each draw() clears the quads and stores the new fade progress. Quads come back in
 * drawing order: an optional background, the panel, the page's buttons or title, back button and
 * rows, and an active fade on top. The row tests need no frame, since they compare strings alone.
 */
#include "render/menu_screen.h"
#include "render/option_page_rows.h"
#include "ui/glyph_layout.h"

#include "pushed_quads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorin::render {
namespace {

using testing::expect_box;
using testing::pushed_quads;
using testing::PushedQuad;

constexpr gfx::Color WHITE = {1, 1, 1, 1};
// Marks main page buttons that are disabled; load page rows without a save use the slightly
// lighter grey below.
constexpr gfx::Color GREY = {0.5f, 0.5f, 0.5f, 1};
constexpr gfx::Color ROW_GREY = {0.6f, 0.6f, 0.6f, 1};
// Laid over a normally drawn item with additive blending, so the highlight brightens what is there
// and does not replace it.
constexpr gfx::Color CYAN = {0, 1, 1, 0.5f};

// A 1024 x 768 target, so logical units are target pixels.
class MenuScreenTest : public ::testing::Test {
 protected:
  // The menu pictures are left empty here, so a test that wants them must call
  // fill_menu_pictures(); without that call the missing-picture path is what gets drawn.
  void SetUp() override {
    frame.set_target_size(1024, 768);
    frame.slots[gfx::SLOT_WHITE] = {true, 4, 4};
    frame.slots[gfx::SLOT_FONT] = {true, 256, 256};
    frame.slots[gfx::SLOT_CAPTURE] = {true, 4, 4};
  }

  // A 512 x 256 panel and 128 x 32 buttons and titles.
  void fill_menu_pictures() {
    frame.slots[SLOT_MENU_PANEL] = {true, 512, 256};
    // The button pictures occupy consecutive slots, from 39 for continue to 44, in the order of
    // the buttons on the main page.
    for (uint32_t s = SLOT_MENU_CONTINUE; s <= 44; ++s) frame.slots[s] = {true, 128, 32};
  }

  // The fade advances by 0.025 per draw while it is active, from step 1 and speed 25. Its progress
  // is kept in the fixture, so tests that draw several times and care about the fade set both
  // members again.
  std::vector<PushedQuad> draw(const MenuView& view) {
    frame.clear_frame();
    const FadeProgress after = draw_menu(frame, view, {fade_alpha, fade_active}, 1, 25);
    fade_alpha = after.fade_alpha;
    fade_active = after.fade_active;
    return pushed_quads(frame);
  }

  // Keeps the drawing order, so the last glyph returned is also the last one drawn, which the
  // highlight tests rely on.
  static std::vector<PushedQuad> font_quads(const std::vector<PushedQuad>& quads) {
    std::vector<PushedQuad> out;
    for (const PushedQuad& q : quads)
      if (q.slot == gfx::SLOT_FONT) out.push_back(q);
    return out;
  }

  gfx::FrameBuilder frame;
  float fade_alpha = 0;
  bool fade_active = false;
};

TEST_F(MenuScreenTest, MainPageButtonsStandBelowThePanel) {
  fill_menu_pictures();
  MenuView view;
  view.game_running = true;
  const auto quads = draw(view);
  ASSERT_EQ(quads.size(), 7u);
  EXPECT_EQ(quads[0].slot, SLOT_MENU_PANEL);
  expect_box(quads[0].box, {256, 92, 768, 348}, "panel centred on (512, 220)");
  // Buttons are 0.875 w by 0.9375 h, 36 units apart, placed against the new-game picture's size.
  for (uint32_t i = 0; i < 6; ++i) {
    const PushedQuad& q = quads[1 + i];
    // Each top is 488 + 36 * i less half the height of the new-game picture: 488 - 16 = 472 for
    // the first button. The drawn size is 128 * 0.875 = 112 by 32 * 0.9375 = 30.
    const float y = 472 + 36.0f * static_cast<float>(i);
    EXPECT_EQ(q.slot, SLOT_MENU_CONTINUE + i);
    expect_box(q.box, {456, y, 568, y + 30}, "button " + std::to_string(i));
  }
  for (const PushedQuad& q : quads) {
    EXPECT_EQ(q.color, WHITE);
    EXPECT_EQ(q.src, gfx::BLEND_SRC_ALPHA);
    EXPECT_EQ(q.dst, gfx::BLEND_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(q.uv, (std::array<float, 4>{0, 0, 1, 1}));
  }
}

TEST_F(MenuScreenTest, MainPageButtonStates) {
  struct Pushed {
    uint32_t slot;
    gfx::Color color;
    gfx::BlendCode dst;
  };
  constexpr gfx::BlendCode OVER = gfx::BLEND_ONE_MINUS_SRC_ALPHA, ADD = gfx::BLEND_ONE;
  // hovered holds an item number: 0 to 5 are the main page buttons from continue downwards, so 2
  // means slot 41. buttons lists the expected quads after the panel, including a highlight as an
  // entry of its own directly behind its button.
  struct Case {
    const char* name;
    bool game_running, load_disabled, save_disabled;
    std::optional<uint32_t> hovered;
    std::vector<Pushed> buttons;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"no game: continue left out", false, false, false, std::nullopt,
       {{40, WHITE, OVER}, {41, WHITE, OVER}, {42, WHITE, OVER}, {43, WHITE, OVER}, {44, WHITE, OVER}}},
      {"no saves and no game: load and save half grey", false, true, true, std::nullopt,
       {{40, WHITE, OVER}, {41, WHITE, OVER}, {42, GREY, OVER}, {43, GREY, OVER}, {44, WHITE, OVER}}},
      {"hovered button gets an additive cyan copy", true, false, false, 2u,
       {{39, WHITE, OVER}, {40, WHITE, OVER}, {41, WHITE, OVER}, {41, CYAN, ADD}, {42, WHITE, OVER},
        {43, WHITE, OVER}, {44, WHITE, OVER}}},
      {"a disabled button is never highlighted", true, true, false, 3u,
       {{39, WHITE, OVER}, {40, WHITE, OVER}, {41, WHITE, OVER}, {42, GREY, OVER}, {43, WHITE, OVER},
        {44, WHITE, OVER}}},
      {"hover on the hidden continue shows nothing", false, false, false, 0u,
       {{40, WHITE, OVER}, {41, WHITE, OVER}, {42, WHITE, OVER}, {43, WHITE, OVER}, {44, WHITE, OVER}}},
      {"a row item is no button", true, false, false, 7u,
       {{39, WHITE, OVER}, {40, WHITE, OVER}, {41, WHITE, OVER}, {42, WHITE, OVER}, {43, WHITE, OVER},
        {44, WHITE, OVER}}},
  };
  // clang-format on
  fill_menu_pictures();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuView view;
    view.game_running = c.game_running;
    view.load_disabled = c.load_disabled;
    view.save_disabled = c.save_disabled;
    view.hovered_item = c.hovered;
    const auto quads = draw(view);
    // The extra one is the panel. Checking the count first keeps the indexing below within the
    // quads that were really drawn.
    ASSERT_EQ(quads.size(), 1 + c.buttons.size());
    for (size_t i = 0; i < c.buttons.size(); ++i) {
      const PushedQuad& q = quads[1 + i];
      EXPECT_EQ(q.slot, c.buttons[i].slot) << i;
      EXPECT_EQ(q.color, c.buttons[i].color) << i;
      EXPECT_EQ(q.src, gfx::BLEND_SRC_ALPHA) << i;
      EXPECT_EQ(q.dst, c.buttons[i].dst) << i;
      // Buttons keep their rows whatever is left out or repeated.
      const float y = 472 + 36.0f * static_cast<float>(c.buttons[i].slot - SLOT_MENU_CONTINUE);
      expect_box(q.box, {456, y, 568, y + 30}, "button " + std::to_string(i));
    }
  }
}

TEST_F(MenuScreenTest, MissingPicturesAreWhiteSquares) {
  MenuView view;
  view.game_running = true;
  // An empty slot is treated as a 128 x 128 picture, not as the 4 x 4 of the white slot. The panel
  // is still centred on (512, 220), and the new-game button's top becomes 524 - 64 = 460, where a
  // picture 32 high gives 524 - 16 = 508.
  auto quads = draw(view);
  ASSERT_EQ(quads.size(), 7u);
  expect_box(quads[0].box, {448, 156, 576, 284}, "panel");
  // With no new-game picture the buttons are placed for a 128 x 128 one: 8 units higher.
  expect_box(quads[2].box, {456, 460, 568, 580}, "new game");
  for (const PushedQuad& q : quads) {
    EXPECT_EQ(q.slot, gfx::SLOT_WHITE);
    EXPECT_EQ(q.color, WHITE);
  }

  view.page = MENU_PAGE_LOAD;
  quads = draw(view);
  // Panel, title and back button are all there is, because the view has no rows. The title's top
  // is 444 less half the picture's full height, 444 - 64 = 380, and its drawn size is 96 x 96; the
  // back button is centred on y = 678.
  ASSERT_EQ(quads.size(), 3u);
  expect_box(quads[1].box, {464, 380, 560, 476}, "title at three quarters");
  expect_box(quads[2].box, {448, 614, 576, 742}, "back button at its own size");
  for (const PushedQuad& q : quads) EXPECT_EQ(q.slot, gfx::SLOT_WHITE);
}

TEST_F(MenuScreenTest, BackgroundFirstAndFadeLast) {
  fill_menu_pictures();
  frame.slots[gfx::SLOT_LOGO] = {true, 1024, 640};
  MenuView view;
  view.has_menu_picture = true;
  fade_active = true;
  fade_alpha = 0.25f;
  auto quads = draw(view);
  // Background, panel, five buttons and the fade: continue is missing because no game is running.
  ASSERT_EQ(quads.size(), 8u);
  EXPECT_EQ(quads.front().slot, gfx::SLOT_LOGO);
  EXPECT_EQ(quads.front().src, gfx::BLEND_ONE);
  EXPECT_EQ(quads.front().dst, gfx::BLEND_ONE);
  expect_box(quads.front().box, {0, 64, 1024, 704}, "background in the scene area");
  EXPECT_EQ(quads.back().slot, gfx::SLOT_CAPTURE);
  // The capture is drawn at 1 minus the alpha from before the step, so 0.25 shows as 0.75 and only
  // then moves on to 0.275.
  EXPECT_FLOAT_EQ(quads.back().color[3], 0.75f);
  EXPECT_FLOAT_EQ(fade_alpha, 0.275f);

  // The logo slot stays filled, so this shows that the flag, and not the presence of the picture,
  // decides about the background.
  view.has_menu_picture = false;
  fade_active = false;
  quads = draw(view);
  ASSERT_EQ(quads.size(), 6u);
  EXPECT_EQ(quads.front().slot, SLOT_MENU_PANEL);
  EXPECT_EQ(quads.back().slot, 44u);
}

TEST_F(MenuScreenTest, TitleOfEachListPage) {
  const std::vector<std::pair<uint32_t, uint32_t>> titles = {
      {MENU_PAGE_LOAD, SLOT_MENU_LOAD},
      {MENU_PAGE_SAVE, SLOT_MENU_SAVE},
      {MENU_PAGE_OPTIONS, SLOT_MENU_OPTIONS},
      {MENU_PAGE_PORT_OPTIONS_1, SLOT_MENU_OPTIONS},
      {MENU_PAGE_PORT_OPTIONS_2, SLOT_MENU_OPTIONS},
  };
  fill_menu_pictures();
  for (const auto& [page, slot] : titles) {
    MenuView view;
    view.page = page;
    // On list pages item 0 is the back button, where on the main page the same number means
    // continue.
    view.hovered_item = 0;
    const auto quads = draw(view);
    ASSERT_EQ(quads.size(), 4u) << page;
    EXPECT_EQ(quads[1].slot, slot) << page;
    expect_box(quads[1].box, {464, 428, 560, 452}, "title");
    // The back button is the continue picture, at its own size and highlighted when hovered.
    EXPECT_EQ(quads[2].slot, SLOT_MENU_CONTINUE);
    expect_box(quads[2].box, {448, 662, 576, 694}, "back");
    EXPECT_EQ(quads[3].slot, SLOT_MENU_CONTINUE);
    EXPECT_EQ(quads[3].color, CYAN);
    EXPECT_EQ(quads[3].dst, gfx::BLEND_ONE);
  }
}

TEST_F(MenuScreenTest, SlotRowsByPageAndSaves) {
  // Each line is a single character, so a row yields exactly one glyph and glyph counts can be
  // read as row counts.
  const std::vector<std::string> lines = {"q", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
  struct Row {
    float y;
    gfx::Color color;
  };
  struct Case {
    const char* name;
    uint32_t page;
    std::vector<size_t> saves;  // slot_has_save entries set
    std::vector<Row> rows;
  };
  // Builds the expected rows from first to 10. A row's height depends on its number alone, 476 +
  // 16 * r, so leaving out row 0 does not move the others up. color_of gives the colour for a row
  // number.
  auto rows_from = [](size_t first, auto color_of) {
    std::vector<Row> rows;
    for (size_t r = first; r <= 10; ++r) rows.push_back({476 + 16.0f * static_cast<float>(r), color_of(r)});
    return rows;
  };
  const std::vector<Case> cases = {
      {"load with a quicksave: eleven rows from 476",
       MENU_PAGE_LOAD,
       {QUICK_SLOT_FLAG, 1, 2},
       rows_from(0, [](size_t r) { return r <= 2 ? WHITE : ROW_GREY; })},
      {"load without one: ten rows from 492",
       MENU_PAGE_LOAD,
       {5},
       rows_from(1, [](size_t r) { return r == 5 ? WHITE : ROW_GREY; })},
      {"save: row 0 never, every row white",
       MENU_PAGE_SAVE,
       {QUICK_SLOT_FLAG},
       rows_from(1, [](size_t) { return WHITE; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuView view;
    view.page = c.page;
    view.rows = lines;
    // Entries 1 to 10 belong to the rows of the same number, and the entry at QUICK_SLOT_FLAG
    // decides whether row 0 appears on the load page.
    for (size_t s : c.saves) view.slot_has_save[s] = true;
    const auto glyphs = font_quads(draw(view));
    ASSERT_EQ(glyphs.size(), c.rows.size());
    for (size_t i = 0; i < glyphs.size(); ++i) {
      expect_box(glyphs[i].box, {392, c.rows[i].y, 408, c.rows[i].y + 16}, "row " + std::to_string(i));
      EXPECT_EQ(glyphs[i].color, c.rows[i].color) << i;
      EXPECT_EQ(glyphs[i].dst, gfx::BLEND_ONE_MINUS_SRC_ALPHA);
    }
  }
}

TEST_F(MenuScreenTest, HoveredRowDrawnAgainInCyan) {
  const std::vector<std::string> lines(11, "x");
  MenuView view;
  view.page = MENU_PAGE_LOAD;
  view.rows = lines;
  view.hovered_item = MENU_FIRST_ROW_ITEM + 3;
  auto glyphs = font_quads(draw(view));
  // No save is set, so the load page shows rows 1 to 10, and the highlight makes eleven glyphs. It
  // comes after the whole list and not right behind its row, at 476 + 3 * 16 = 524. A grey row can
  // be highlighted, unlike a disabled button.
  ASSERT_EQ(glyphs.size(), 11u);
  expect_box(glyphs.back().box, {392, 524, 408, 540}, "highlight");
  EXPECT_EQ(glyphs.back().color, CYAN);
  EXPECT_EQ(glyphs.back().src, gfx::BLEND_SRC_ALPHA);
  EXPECT_EQ(glyphs.back().dst, gfx::BLEND_ONE);

  // Row 0 is not shown on the save page, so hovering it highlights nothing.
  view.page = MENU_PAGE_SAVE;
  // The view still holds a line for row 0; the page alone keeps it from being drawn, and its
  // highlight with it.
  view.hovered_item = MENU_FIRST_ROW_ITEM;
  glyphs = font_quads(draw(view));
  EXPECT_EQ(glyphs.size(), 10u);
}

TEST_F(MenuScreenTest, OptionRowsFromTheLeftColumn) {
  const std::vector<std::string> rows = {"ab", "c"};
  MenuView view;
  view.page = MENU_PAGE_OPTIONS;
  view.rows = rows;
  view.hovered_item = MENU_FIRST_ROW_ITEM + 1;
  const auto glyphs = font_quads(draw(view));
  // Three letters plus the repeated c. Glyph boxes are 16 wide but advance by only 10, so
  // neighbours overlap: a starts at 367 and b at 377.
  ASSERT_EQ(glyphs.size(), 4u);
  expect_box(glyphs[0].box, {367, 476, 383, 492}, "a");
  expect_box(glyphs[1].box, {377, 476, 393, 492}, "b");
  expect_box(glyphs[2].box, {367, 492, 383, 508}, "c");
  expect_box(glyphs[3].box, {367, 492, 383, 508}, "c again");
  EXPECT_EQ(glyphs[0].uv, ui::glyph_cell('a'));
  EXPECT_EQ(glyphs[2].color, WHITE);
  EXPECT_EQ(glyphs[3].color, CYAN);
  EXPECT_EQ(glyphs[3].dst, gfx::BLEND_ONE);
}

// Eight bytes but seven characters, which makes counting bytes and counting columns give different
// padding.
const std::string SPANISH = "espa\xC3\xB1ol";

// Fills the label up to 21 columns and appends the value as given, so callers must pass the value
// already right-aligned to 8 columns. The label is counted in bytes, which is enough for the plain
// ASCII labels used here.
std::string padded(std::string label, std::string_view value) {
  label.resize(21, ' ');
  return label + std::string(value);
}

TEST(OptionPageRows, OptionsPageValues) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; SPANISH can be used
    // inside one since it has static storage.
    void (*change)(Settings&);
    size_t row;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"hints off", [](Settings& s) { s.HINTS = false; }, 0, padded("hints", "     OFF")},
      {"hints on", [](Settings& s) { s.HINTS = true; }, 0, padded("hints", "      ON")},
      {"camera speed 75", [](Settings& s) { s.CAM_SPEED = 75; }, 2, padded("camera speed", "    FAST")},
      {"camera speed 60", [](Settings& s) { s.CAM_SPEED = 60; }, 2, padded("camera speed", "  NORMAL")},
      {"text speed 25", [](Settings& s) { s.TXT_SPEED = 25; }, 3, padded("text speed", "    SLOW")},
      {"gamma 7", [](Settings& s) { s.GAMMA = 7; }, 4, padded("gamma correction", "    HIGH")},
      {"gamma -1", [](Settings& s) { s.GAMMA = -1; }, 4, padded("gamma correction", "DISABLED")},
      {"gamma 2", [](Settings& s) { s.GAMMA = 2; }, 4, padded("gamma correction", "  MEDIUM")},
      {"slideshow on", [](Settings& s) { s.QUICKMODE = true; }, 5, padded("slideshow mode", "      ON")},
      {"alternate control off", [](Settings& s) { s.ALT_CONTROL = false; }, 6, padded("alternate control", "DISABLED")},
      {"language en", [](Settings& s) { s.LANGUAGE = "en"; }, 7, padded("language", "      en")},
      // Aligned by characters: the two bytes of the accented letter are one column.
      {"language with an accent", [](Settings& s) { s.LANGUAGE = SPANISH; }, 7, padded("language", " " + SPANISH)},
      {"language too long is not cut", [](Settings& s) { s.LANGUAGE = "portuguese"; }, 7,
       padded("language", "portuguese")},
  };
  for (const Case& c : cases) {
    // Fresh settings for each case, so a change made by one cannot leak into the next.
    Settings s;
    c.change(s);
    const auto rows = option_page_rows(MENU_PAGE_OPTIONS, s);
    ASSERT_EQ(rows.size(), 9u) << c.name;
    EXPECT_EQ(rows[c.row], c.text) << c.name;
    EXPECT_EQ(rows[8], "port options ...");
  }
}

TEST(OptionPageRows, PortOptionPagesAndOthers) {
  Settings s;
  s.port.VOLUME = 7;
  const auto first = option_page_rows(MENU_PAGE_PORT_OPTIONS_1, s);
  const auto second = option_page_rows(MENU_PAGE_PORT_OPTIONS_2, s);
  ASSERT_EQ(first.size(), 11u);
  ASSERT_EQ(second.size(), 11u);
  EXPECT_EQ(first[10], "more ...");
  EXPECT_EQ(second[10], "previous page");
  // The first page ends with its navigation row at index 10 and so holds items 0 to 9. Item 16 is
  // therefore row 16 - 10 = 6 of the second page. The 22 spaces put the single digit in column 29,
  // where values on the options page also end.
  EXPECT_EQ(second[6], "volume" + std::string(22, ' ') + "7");  // item 16
  EXPECT_EQ(first[0].substr(0, 7), "display");
  // Pages without option rows give an empty list, and so does the page number 3.
  EXPECT_TRUE(option_page_rows(MENU_PAGE_MAIN, s).empty());
  EXPECT_TRUE(option_page_rows(MENU_PAGE_LOAD, s).empty());
  EXPECT_TRUE(option_page_rows(3, s).empty());
}

}  // namespace
}  // namespace quorin::render
