// Where the menu's buttons, list rows and prompt answers are hit, edges included.
#include "engine/screens/menu_hit_test.h"
#include "engine/state/menu_state.h"

#include <gtest/gtest.h>

#include <optional>

namespace quorin {
namespace {

constexpr std::array<bool, 12> NO_SAVES{};

struct ItemCase {
  uint32_t page;
  float x, y;
  std::optional<uint32_t> item;
};

TEST(MenuHitTest, ButtonsRowsAndBackButtonWithTheirSharedEdges) {
  const ItemCase cases[] = {
      {PAGE_MAIN, 512, 498, 0},
      {PAGE_MAIN, 512, 516, 1},  // shared edge: new game is tested first
      {PAGE_MAIN, 512, 534, 1},
      {PAGE_MAIN, 512, 570, 2},
      {PAGE_MAIN, 512, 606, 3},
      {PAGE_MAIN, 512, 642, 4},
      {PAGE_MAIN, 512, 660, 5},
      {PAGE_MAIN, 512, 696, 5},
      {PAGE_MAIN, 512, 697, {}},
      {PAGE_MAIN, 447, 534, {}},
      {PAGE_MAIN, 576, 534, 1},
      {PAGE_MAIN, 512, 479, {}},
      {PAGE_OPTIONS, 512, 490, 6},
      {PAGE_OPTIONS, 512, 498, 7},
      {PAGE_OPTIONS, 256, 650, 16},
      {PAGE_OPTIONS, 768, 482, 6},
      {PAGE_OPTIONS, 769, 490, {}},
      {PAGE_OPTIONS, 512, 660, {}},
      {PAGE_OPTIONS, 512, 663, 0},
      {PAGE_OPTIONS, 512, 698, 0},
      {PAGE_OPTIONS, 512, 699, {}},
      {PAGE_SAVE, 512, 490, 6},
      {PAGE_PORT_OPTIONS_2, 300, 650, 16},
      {3, 512, 490, {}},
      {7, 512, 490, {}},
      {PAGE_OPTIONS, 512, 534, 9},
  };
  for (const ItemCase& c : cases) {
    EXPECT_EQ(menu_item_at_point(c.page, NO_SAVES, c.x, c.y), c.item) << c.page << " @ " << c.x << "," << c.y;
  }
}

TEST(MenuHitTest, LoadPageRowsCountOnlyWithASave) {
  std::array<bool, 12> saves{};
  saves[3] = true;
  saves[11] = true;  // the quick row, row 0
  EXPECT_EQ(menu_item_at_point(PAGE_LOAD, saves, 512, 490), 6u);
  EXPECT_EQ(menu_item_at_point(PAGE_LOAD, saves, 512, 538), 9u);
  EXPECT_EQ(menu_item_at_point(PAGE_LOAD, saves, 512, 522), std::nullopt);  // slot 2 is empty
  saves[11] = false;
  EXPECT_EQ(menu_item_at_point(PAGE_LOAD, saves, 512, 490), std::nullopt);
}

// The answers are hit where "yes" (728 to 744) and "no" (744 to 760) are drawn.
TEST(MenuHitTest, MenuPromptAnswers) {
  const std::pair<float, uint32_t> cases[] = {{727, 0}, {728, 1}, {736, 1}, {744, 1},
                                              {745, 2}, {752, 2}, {760, 2}, {761, 0}};
  for (const auto& [y, answer] : cases) EXPECT_EQ(menu_prompt_answer_at(y), answer) << y;
}

struct ChoiceCase {
  size_t n;
  float y;
  uint32_t row;
};

// Each row is hit on its drawn line, the lower half included.
TEST(MenuHitTest, ChoiceRowsLieOnTheirDrawnLines) {
  const ChoiceCase cases[] = {
      {2, 711, 0}, {2, 712, 1}, {2, 727, 1}, {2, 728, 1},  {2, 729, 2},  {2, 743, 2}, {2, 750, 3}, {2, 761, 0},
      {3, 711, 0}, {3, 720, 1}, {3, 736, 2}, {3, 750, 3},  {3, 770, 4},  {3, 777, 0},  // four lines sit lower
      {4, 680, 1}, {4, 698, 2}, {4, 750, 5}, {16, 488, 1}, {16, 487, 0}, {0, 744, 1}, {0, 743, 0},
  };
  for (const ChoiceCase& c : cases) EXPECT_EQ(choice_row_at(c.n, c.y), c.row) << c.n << " @ " << c.y;
}

}  // namespace
}  // namespace quorin
