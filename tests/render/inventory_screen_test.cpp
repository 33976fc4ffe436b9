/*
 * Draws inventory lists into a FrameBuilder and checks the quads read back through pushed_quads,
 * so layout, pictures and dimming are compared as plain numbers. The fixture holds one frame and
 * one fade state: draw() clears the frame, passes the fade in and stores the progress that comes
 * back, so a second draw goes on from the first. Texture slots and target size are set beforehand
 * and outlast that clearing. Quad 0 is the dimmed capture, and the items follow it in position
 * order.
 */
#include "render/inventory_screen.h"

#include "pushed_quads.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace quorin::render {
namespace {

using testing::expect_box;
using testing::pushed_quads;
using testing::PushedQuad;

class InventoryScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame.set_target_size(1024, 768);
    frame.slots[gfx::SLOT_WHITE] = {true, 4, 4};
    frame.slots[gfx::SLOT_CAPTURE] = {true, 1024, 768};
    for (uint32_t s = gfx::SLOT_ITEM_BASE; s < gfx::TEXTURE_SLOT_COUNT; ++s) frame.slots[s] = {true, 64, 64};
  }

  // The list is indexed by position, with entry 0 standing for no cell, which is why test lists
  // begin with a 0. The final argument 25 is the fade speed: together with a step of 1 it moves
  // the alpha by 0.025.
  std::vector<PushedQuad> draw(const std::vector<uint64_t>& items, uint64_t held = 0, float step = 1) {
    frame.clear_frame();
    const FadeProgress after = draw_inventory(frame, {items, held}, {fade_alpha, fade_active}, step, 25);
    fade_alpha = after.fade_alpha;
    fade_active = after.fade_active;
    return pushed_quads(frame);
  }

  gfx::FrameBuilder frame;
  // Starts settled at half, so tests that leave the fade alone see items at full alpha and no
  // change from draw to draw.
  float fade_alpha = 0.5f;
  bool fade_active = false;
};

TEST_F(InventoryScreenTest, DimmingRunsToHalfAndStops) {
  struct Case {
    const char* name;
    float alpha;
    bool active;
    float step;
    float background_alpha, item_alpha;  // drawn from the alpha before the step
    float alpha_after;
    bool active_after;
  };
  // The background is drawn at 1 minus the fade alpha and the items at twice it, both with the
  // alpha capped at 0.5. An alpha of 0.2 therefore gives 0.8 and 0.4, and two steps of 0.025 then
  // leave 0.25. In the last case the cap applies to drawing alone: the inactive fade hands its 0.9
  // back unchanged.
  const std::vector<Case> cases = {
      {"just opened", 0, true, 1, 1, 0, 0.025f, true},
      {"half way", 0.2f, true, 2, 0.8f, 0.4f, 0.25f, true},
      {"the step that reaches half ends it", 0.49f, true, 1, 0.51f, 0.98f, 0.5f, false},
      {"a long step stops at half", 0.3f, true, 40, 0.7f, 0.6f, 0.5f, false},
      {"settled", 0.5f, false, 1, 0.5f, 1, 0.5f, false},
      {"left over from a full fade: dimmed no further than half", 0.9f, false, 1, 0.5f, 1, 0.9f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fade_alpha = c.alpha;
    fade_active = c.active;
    const auto quads = draw({0, 5}, 0, c.step);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].slot, gfx::SLOT_CAPTURE);
    EXPECT_EQ(quads[0].src, gfx::BLEND_SRC_ALPHA);
    EXPECT_EQ(quads[0].dst, gfx::BLEND_ONE_MINUS_SRC_ALPHA);
    EXPECT_NEAR(quads[0].color[0], 0.9f, 1e-6f);
    EXPECT_NEAR(quads[0].color[1], 0.75f, 1e-6f);
    EXPECT_NEAR(quads[0].color[2], 0.5f, 1e-6f);
    EXPECT_NEAR(quads[0].color[3], c.background_alpha, 1e-5f);
    EXPECT_NEAR(quads[1].color[3], c.item_alpha, 1e-5f);
    EXPECT_NEAR(fade_alpha, c.alpha_after, 1e-5f);
    EXPECT_EQ(fade_active, c.active_after);
  }
}

TEST_F(InventoryScreenTest, BackgroundCoversTheWholeTarget) {
  frame.set_target_size(1280, 720);
  const auto quads = draw({0});
  ASSERT_EQ(quads.size(), 1u);
  expect_box(quads[0].box, {0, 0, 1280, 720}, "background");
  EXPECT_EQ(quads[0].uv, (std::array<float, 4>{0, 0, 1, 1}));
}

TEST_F(InventoryScreenTest, ItemsKeepTheirCells) {
  // Position 2 is empty and position 4 holds the item in hand: both leave a gap.
  std::vector<uint64_t> items = {0, 3, 0, 7, 9};
  for (uint64_t n = 0; items.size() <= 75; ++n) items.push_back(10 + n % 50);  // 75 items, none of them 9
  const auto quads = draw(items, 9);
  // Background, then positions 1 to 70 less the two gaps.
  ASSERT_EQ(quads.size(), 1u + 68u);
  const PushedQuad& first = quads[1];
  EXPECT_EQ(first.slot, gfx::SLOT_ITEM_BASE + 3);
  expect_box(first.box, {32, 66, 96, 130}, "position 1");
  EXPECT_EQ(first.uv, (std::array<float, 4>{0, 0, 1, 1}));
  EXPECT_EQ(first.src, gfx::BLEND_SRC_ALPHA);
  EXPECT_EQ(first.dst, gfx::BLEND_ONE_MINUS_SRC_ALPHA);
  // Cells are 96 units apart both ways, ten to a row, so position 5 starts at 32 + 4 * 96 = 416
  // and position 70 at 896, 66 + 6 * 96 = 642.
  EXPECT_EQ(quads[2].slot, gfx::SLOT_ITEM_BASE + 7);
  expect_box(quads[2].box, {224, 66, 288, 130}, "position 3");
  expect_box(quads[3].box, {416, 66, 480, 130}, "position 5, after the held item's gap");
  expect_box(quads[9].box, {32, 162, 96, 226}, "position 11 starts the second row");
  expect_box(quads.back().box, {896, 642, 960, 706}, "position 70, the last drawn");
}

TEST_F(InventoryScreenTest, ItemsWithoutPictureAreWhiteCells) {
  frame.slots[gfx::SLOT_ITEM_BASE + 4] = {};
  // Ids past the slot table, including one whose slot number would wrap around to a face slot.
  const auto quads = draw({0, 4, 63, 64, (uint64_t{1} << 32) - 60});
  ASSERT_EQ(quads.size(), 5u);
  // A picture's slot is its id plus 64, so id 63 takes 127. In 32 bits the last id would come out
  // as slot 4, so the range has to be checked before the sum can wrap.
  const std::vector<uint32_t> slots = {gfx::SLOT_WHITE, 127, gfx::SLOT_WHITE, gfx::SLOT_WHITE};
  for (size_t i = 0; i < slots.size(); ++i) {
    EXPECT_EQ(quads[1 + i].slot, slots[i]) << i;
    // The cell stays 64 wide although the white picture is only 4 x 4.
    EXPECT_NEAR(quads[1 + i].box[2] - quads[1 + i].box[0], 64, 1e-3f);
  }
  EXPECT_EQ(item_picture_slot(63), 127u);
  EXPECT_GE(item_picture_slot(64), gfx::TEXTURE_SLOT_COUNT);
}

}  // namespace
}  // namespace quorin::render
