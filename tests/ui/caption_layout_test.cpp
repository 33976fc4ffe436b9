/*
 * Tests captions from text to screen: how show_caption() splits and times a text, and what each
 * later frame draws. A frame has two halves, caption_frame(), which computes lines and a step, and
 * apply_caption_step(), which takes that step into the caption; draw_frame() runs both in that
 * order. Fading therefore advances by the number of frames drawn and their step, while the display
 * time depends on the time passed in. Lines are stored and drawn bottom first, so index 0 is the
 * lowest.
 */
#include "ui/caption_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace quorin::ui {
namespace {

using std::chrono::milliseconds;
using Lines = std::vector<std::string>;

// The clock's epoch serves as a fixed start; tests add offsets to it and never read the real time,
// so results do not depend on the machine's speed.
const CaptionClock::time_point T0{};

struct DrawnLine {
  std::string text;
  float y, alpha;
};

// One frame as the engine runs it: the lines drawn (copied, as the step may end the caption), then
// the step taken into the caption.
std::vector<DrawnLine> draw_frame(CaptionState& caption, int32_t speed, float frame_step,
                                  CaptionClock::time_point now) {
  const CaptionFrame frame = caption_frame(caption, speed, frame_step, now);
  std::vector<DrawnLine> drawn;
  for (const CaptionLine& line : frame.lines) drawn.push_back({std::string(line.text), line.y, line.alpha});
  apply_caption_step(caption, frame.step);
  return drawn;
}

std::string repeat(std::string_view s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

TEST(ShowCaption, BreaksIntoLinesWithTheFirstWordsOnTop) {
  struct Case {
    std::string name, text;
    Lines lines;  // index 0 is the bottom line
  };
  // At 101 bytes this is one past the single-line limit. The space at 48 comes before the search
  // start, so the break falls at 50, "b" stays on the upper line and the space itself is dropped.
  const std::string first_break = repeat("a", 48) + " b " + repeat("c", 50);  // spaces at 48 and 50
  // 209 bytes, with spaces at 69 and 139 where the two breaks are expected.
  const std::string three = repeat("x", 69) + " " + repeat("y", 69) + " " + repeat("z", 69);
  const Case cases[] = {
      {"one line up to 100", repeat("w ", 50), {repeat("w ", 50)}},
      {"two lines break at the first space from position 49", first_break, {repeat("c", 50), repeat("a", 48) + " b"}},
      {"no spaces leave the lower line empty", repeat("q", 150), {"", repeat("q", 150)}},
      {"three lines", three, {repeat("z", 69), repeat("y", 69), repeat("x", 69)}},
      {"bar shows as a space and never breaks", "a|b", {"a b"}},
      {"accented letters count one byte each", repeat("\xC3\xA9", 100), {repeat("\xC3\xA9", 100)}},
      {"characters beyond Latin-1 show as ?", "x\xE2\x82\xACy", {"x?y"}},
      {"empty text, no lines", "", {}},
  };
  for (const Case& c : cases) {
    CaptionState caption;
    show_caption(caption, c.text, 50, T0);
    EXPECT_EQ(caption.lines, c.lines) << c.name;
    EXPECT_TRUE(caption.fresh) << c.name;
  }
}

TEST(ShowCaption, OverlongTextKeepsThePreviousCaption) {
  CaptionState caption;
  show_caption(caption, "before", 50, T0);
  // Cleared by hand, and the next text comes 10 ms later, so that a refused text which still
  // touched fresh or shown_at would be noticed.
  caption.fresh = false;
  show_caption(caption, repeat("word ", 80), 50, T0 + milliseconds(10));  // 400 bytes
  EXPECT_EQ(caption.lines, Lines{"before"});
  EXPECT_FALSE(caption.fresh);
  EXPECT_EQ(caption.shown_at, T0);

  show_caption(caption, repeat("word ", 80).substr(1), 50, T0);  // 399 bytes
  EXPECT_EQ(caption.lines.size(), 4u);
  for (const std::string& line : caption.lines) EXPECT_FALSE(line.empty());
}

TEST(CaptionDuration, ReadingTimePlusSpeedTerm) {
  struct Case {
    size_t bytes;
    int32_t speed;
    float seconds;
  };
  // The expected values fit a speed term of 100 / speed in whole numbers, with speeds below 1
  // counted as 1, plus bytes / 16, or 2 for the texts of 10 and 16 bytes. So 100 bytes at speed 50
  // give 2 + 6 = 8, 17 bytes give 2 + 1 = 3, and 10 bytes at speed 75 give 1 + 2 = 3.
  const Case cases[] = {
      {10, 50, 4}, {16, 50, 4}, {17, 50, 3},  {20, 50, 3},  {32, 50, 4},   {100, 50, 8},
      {10, 75, 3}, {10, 25, 6}, {10, 0, 102}, {10, 1, 102}, {10, -5, 102}, {10, 2, 52},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(caption_duration(c.bytes, c.speed), c.seconds) << c.bytes << " bytes, speed " << c.speed;
  }
  CaptionState caption;
  show_caption(caption, repeat("x", 20), 50, T0);
  EXPECT_FLOAT_EQ(caption.duration, 3.0f);
}

TEST(CaptionDrawList, LineHeightsByLineCount) {
  struct Case {
    std::string text;
    std::vector<float> ys;
  };
  // Lines stand 16 apart and the block stays centred on 24: the bottom line drops by 8 for each
  // line added, from 24 to 16 to 8. The texts are 5, 150 and 240 bytes long.
  const Case cases[] = {
      {"short", {24}},
      {repeat("ab ", 50), {16, 32}},
      {repeat("ab ", 80), {8, 24, 40}},
  };
  for (const Case& c : cases) {
    CaptionState caption;
    show_caption(caption, c.text, 50, T0);
    std::vector<float> ys;
    for (const DrawnLine& line : draw_frame(caption, 50, 1.0f, T0)) ys.push_back(line.y);
    EXPECT_EQ(ys, c.ys) << c.text.size();
  }
}

TEST(CaptionDrawList, FourLinesShowTheStartThenTheEnd) {
  CaptionState caption;
  const std::string text = repeat("a", 80) + " " + repeat("b", 80) + " " + repeat("c", 80) + " " + repeat("d", 80);
  show_caption(caption, text, 50, T0);
  ASSERT_EQ(caption.lines.size(), 4u);
  const float half = caption.duration * 0.5f;

  // Only three of the four lines fit at once. Up to half the duration these are the first three, a
  // to c; after it the window moves down one line to b to d. Both samples keep 100 ms away from
  // the switch.
  auto early = draw_frame(caption, 50, 1.0f, T0 + milliseconds(int(half * 1000) - 100));
  ASSERT_EQ(early.size(), 3u);
  EXPECT_EQ(early[2].text, repeat("a", 80));
  EXPECT_EQ(early[0].text, repeat("c", 80));
  EXPECT_FLOAT_EQ(early[0].y, 8.0f);  // 16 * 1 - 8
  EXPECT_FLOAT_EQ(early[2].y, 40.0f);

  auto late = draw_frame(caption, 50, 1.0f, T0 + milliseconds(int(half * 1000) + 100));
  ASSERT_EQ(late.size(), 3u);
  EXPECT_EQ(late[0].text, repeat("d", 80));
  EXPECT_EQ(late[2].text, repeat("b", 80));
  EXPECT_FLOAT_EQ(late[0].y, 8.0f);
}

TEST(CaptionDrawList, FadesInOncePerLineThenOutAndEnds) {
  CaptionState one, three;
  show_caption(one, "short", 50, T0);
  show_caption(three, repeat("ab ", 80), 50, T0);

  // fade runs from 1 (hidden) to 0 (visible) and alpha is 1 - fade. Each drawn line takes off 0.05
  // times the frame step, here 0.1, so three lines fade in three times as fast as one.
  auto a = draw_frame(one, 50, 2.0f, T0);
  EXPECT_FLOAT_EQ(one.fade, 1.0f - 0.1f);
  EXPECT_NEAR(a[0].alpha, 0.1f, 1e-6f);
  auto b = draw_frame(three, 50, 2.0f, T0);
  EXPECT_NEAR(three.fade, 1.0f - 0.3f, 1e-6f);
  EXPECT_NEAR(b[0].alpha, 0.1f, 1e-6f);  // each line takes the fade as it stood
  EXPECT_NEAR(b[2].alpha, 0.3f, 1e-6f);

  // Fully visible: the fade stops just below zero and alpha clamps at 1.
  for (int i = 0; i < 20; ++i) draw_frame(one, 50, 2.0f, T0 + milliseconds(100));
  EXPECT_LE(one.fade, 0.0f);
  EXPECT_GT(one.fade, -0.1001f);
  EXPECT_FLOAT_EQ(draw_frame(one, 50, 2.0f, T0 + milliseconds(200))[0].alpha, 1.0f);

  // After the display time it fades out by a tenth of the fade-in rate, then ends.
  const auto after = T0 + milliseconds(int(one.duration * 1000) + 10);
  const float before = one.fade;
  draw_frame(one, 50, 2.0f, after);
  EXPECT_NEAR(one.fade - before, 0.01f, 1e-6f);
  int frames = 0;
  // At 0.01 a frame the way back to 1 takes roughly 100 to 110 frames; the limit of 1000 only
  // stops the loop if the caption never ends.
  while (!one.lines.empty() && frames < 1000) {
    draw_frame(one, 50, 2.0f, after);
    ++frames;
  }
  EXPECT_TRUE(one.lines.empty());
  EXPECT_FLOAT_EQ(one.fade, 1.0f);
  EXPECT_TRUE(draw_frame(one, 50, 2.0f, after).empty());
}

TEST(CaptionDrawList, ANewCaptionRestartsTheFadeIn) {
  CaptionState caption;
  show_caption(caption, "first", 50, T0);
  // Twenty frames of 0.05 make the first caption fully visible, so 50 leave no doubt. Had the
  // second kept that fade, its alpha would be near 1 and not 0.05.
  for (int i = 0; i < 50; ++i) draw_frame(caption, 50, 1.0f, T0);
  show_caption(caption, "second", 50, T0 + milliseconds(500));
  auto lines = draw_frame(caption, 50, 1.0f, T0 + milliseconds(500));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "second");
  EXPECT_NEAR(lines[0].alpha, 0.05f, 1e-6f);
}

// The lines view the caption's text; on the frame that ends the caption they must still read it,
// and the caption keeps its lines until the step is taken in.
TEST(CaptionDrawList, TheLastFrameStillReadsItsText) {
  CaptionState caption;
  const std::string text = "a caption line long enough to live on the heap, not inside the string";
  show_caption(caption, text, 50, T0);
  const auto after = T0 + milliseconds(int(caption.duration * 1000) + 10);
  // One fade-out step of 0.005 from here passes 1, so the very next frame is the last.
  caption.fade = 0.999f;
  CaptionFrame last = caption_frame(caption, 50, 1.0f, after);
  ASSERT_TRUE(last.step.ended) << "this frame ends the caption";
  ASSERT_EQ(last.lines.size(), 1u);
  EXPECT_EQ(last.lines[0].text, text);
  // Moving the list must leave its text readable, since the characters belong to the caption and
  // not to the list.
  const CaptionDrawList moved = std::move(last.lines);
  EXPECT_EQ(moved[0].text, text);
  EXPECT_EQ(caption.lines, Lines{text});
  apply_caption_step(caption, last.step);
  EXPECT_TRUE(caption.lines.empty());
  EXPECT_FLOAT_EQ(caption.fade, 1.0f);
}

}  // namespace
}  // namespace quorin::ui
