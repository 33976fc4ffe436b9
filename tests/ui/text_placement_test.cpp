/*
 * Checks how text and captions become screen quads. layout_text turns UTF-8 into one square cell
 * per character, taken from a 16 by 16 atlas. place_captions sets caption lines out on a 1024 by
 * 768 screen, with an optional backdrop box, and push_caption and push_text write the result into
 * a gfx::FrameBuilder as six vertices per quad. Most expected positions are literals, so a change
 * to the cell size, the advance or a margin shows up here as a mismatch.
 */
#include "ui/caption_placement.h"
#include "ui/glyph_layout.h"
#include "ui/text_quads.h"

#include <gtest/gtest.h>

namespace quorin::ui {
namespace {

// Cells are 16 wide but the pen moves only 10, so neighbours overlap: the first covers x 10 to 26
// and the second starts at 20. The atlas row is code / 16 and the column code % 16: 'A' is 65, so
// row 4, column 1, and U+00E9 is 233, so row 14, column 9.
TEST(GlyphLayout, CellsAndAdvance) {
  const auto glyphs = layout_text(10, 20, "A\xC3\xA9", 1.0f);
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_EQ(glyphs[0].rect, (std::array<float, 4>{10, 20, 26, 36}));
  EXPECT_EQ(glyphs[0].uv, (std::array<float, 4>{1 / 16.0f, 4 / 16.0f, 2 / 16.0f, 5 / 16.0f}));
  EXPECT_EQ(glyphs[1].rect, (std::array<float, 4>{20, 20, 36, 36}));
  EXPECT_EQ(glyphs[1].uv, (std::array<float, 4>{9 / 16.0f, 14 / 16.0f, 10 / 16.0f, 15 / 16.0f}));

  // Scale stretches the cell and the advance alike, to 24 and 15.
  const auto large = layout_text(0, 0, "ab", 1.5f);
  EXPECT_EQ(large[1].rect, (std::array<float, 4>{15, 0, 39, 24}));
  EXPECT_TRUE(layout_text(0, 0, "", 1.0f).empty());
  EXPECT_EQ(layout_text(0, 0, "\xE2\x82\xAC", 1.0f)[0].uv, glyph_cell('?'));
  EXPECT_EQ(glyph_cell(255), (std::array<float, 4>{15 / 16.0f, 15 / 16.0f, 1.0f, 1.0f}));
}

TEST(PlaceCaptions, NormalAndLargePositions) {
  struct Case {
    std::vector<CaptionLine> lines;
    bool large;
    std::vector<std::array<float, 2>> xy;  // x and top per line
  };
  // At normal size the top is 768 - 16 - the line's second value, so 100 gives 652, and x is 513 -
  // 10 * (length / 2) in whole numbers, so two and three characters both start at 503. Large text
  // is centred exactly, at 512 - 7.5 * length; its first line sits at 738 for 16 and for 8 alike,
  // and each further line is 24 higher.
  const Case cases[] = {
      {{{"seven c", 100, 1}}, false, {{483, 652}}},
      {{{"ab", 16, 1}, {"abc", 32, 1}}, false, {{503, 736}, {503, 720}}},
      {{{"ab", 16, 1}, {"abc", 32, 1}}, true, {{497, 738}, {489.5f, 714}}},
      {{{"x", 8, 1}, {"y", 24, 1}, {"z", 40, 1}}, true, {{504.5f, 738}, {504.5f, 714}, {504.5f, 690}}},
  };
  for (const Case& c : cases) {
    const auto placed = place_captions(c.lines, c.large, false);
    ASSERT_EQ(placed.size(), c.xy.size());
    for (size_t i = 0; i < placed.size(); ++i) {
      EXPECT_FLOAT_EQ(placed[i].x, c.xy[i][0]) << c.lines[i].text << " large " << c.large;
      EXPECT_FLOAT_EQ(placed[i].top, c.xy[i][1]) << c.lines[i].text << " large " << c.large;
      EXPECT_FLOAT_EQ(placed[i].scale, c.large ? 1.5f : 1.0f);
      EXPECT_FALSE(placed[i].box);
    }
  }
  EXPECT_TRUE(place_captions({}, true, true).empty());
}

TEST(PlaceCaptions, BackdropOnlyBehindVisibleText) {
  const std::vector<CaptionLine> lines = {{"", 16, 0.5f}, {"  ", 16, 0.5f}, {"hi", 32, 0.5f}};
  const auto normal = place_captions(lines, false, true);
  EXPECT_FALSE(normal[0].box);
  EXPECT_FALSE(normal[1].box);
  ASSERT_TRUE(normal[2].box);
  // The two cells span x 503 to 523 and y 720 to 736; the box adds 8 on each side and 1 above and
  // below.
  EXPECT_EQ(*normal[2].box, (std::array<float, 4>{495, 719, 531, 737}));

  const auto large = place_captions({{"hi", 24, 1}}, true, true);
  ASSERT_TRUE(large[0].box);
  EXPECT_EQ(*large[0].box, (std::array<float, 4>{489, 737, 539, 763}));
}

TEST(PushCaption, BackdropThenTextIntoTheFrame) {
  gfx::FrameBuilder frame;
  frame.set_target_size(1024, 768);
  frame.slots[gfx::SLOT_FONT].filled = true;
  push_caption(frame, place_captions({{"ok", 24, 0.5f}}, false, true).at(0));
  ASSERT_EQ(frame.draw_batches.size(), 2u);
  EXPECT_EQ(frame.draw_batches[0].slot, gfx::SLOT_WHITE);
  EXPECT_EQ(frame.draw_batches[0].count, 6u);
  EXPECT_EQ(frame.draw_batches[1].slot, gfx::SLOT_FONT);
  EXPECT_EQ(frame.draw_batches[1].count, 12u);
  // The backdrop fades with its text: 0.65 * 0.5 = 0.325.
  EXPECT_EQ(frame.quad_vertices[0].color, (gfx::Color{0, 0, 0, 0.325f}));
  EXPECT_EQ(frame.quad_vertices[6].color, (gfx::Color{1, 1, 1, 0.5f}));
  // "ok" at x 503, top 728 on a 1:1 screen: the first corner in clip space.
  EXPECT_FLOAT_EQ(frame.quad_vertices[6].pos[0], 2.0f * 503 / 1024 - 1);
  EXPECT_FLOAT_EQ(frame.quad_vertices[6].pos[1], 1 - 2.0f * 728 / 768);
}

// Text goes out as one run per string; its quads must be those of its laid-out glyphs pushed one
// by one, under the screen mapping and with the characters Latin-1 cannot hold shown as '?'.
TEST(PushText, SameQuadsAsItsGlyphsPushedOneByOne) {
  for (const float scale : {1.0f, 1.5f}) {
    gfx::FrameBuilder run, one;
    for (gfx::FrameBuilder* f : {&run, &one}) {
      f->set_target_size(1920, 1080);
      f->slots[gfx::SLOT_FONT].filled = true;
    }
    const std::string_view text = "A\xC3\xA9 \xE2\x82\xAC!";
    push_text(run, 30, 40, text, {1, 0.5f, 0, 1}, gfx::BLEND_SRC_ALPHA, gfx::BLEND_ONE, scale);
    for (const GlyphQuad& g : layout_text(30, 40, text, scale))
      one.push_screen_rect(gfx::SLOT_FONT, gfx::BLEND_SRC_ALPHA, gfx::BLEND_ONE, {1, 0.5f, 0, 1}, g.rect, g.uv);
    // Eight bytes make five characters, and the space gets a quad like the others.
    ASSERT_EQ(run.quad_vertices.size(), 5u * 6);
    ASSERT_EQ(run.quad_vertices.size(), one.quad_vertices.size());
    for (size_t v = 0; v < one.quad_vertices.size(); ++v) {
      EXPECT_EQ(run.quad_vertices[v].pos, one.quad_vertices[v].pos) << scale << " vertex " << v;
      EXPECT_EQ(run.quad_vertices[v].uv, one.quad_vertices[v].uv) << scale << " vertex " << v;
    }
    ASSERT_EQ(run.draw_batches.size(), 1u);
    EXPECT_EQ(run.draw_batches[0].count, one.draw_batches[0].count);
  }
}

}  // namespace
}  // namespace quorin::ui
