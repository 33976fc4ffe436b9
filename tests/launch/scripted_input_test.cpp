/*
 * Checks how a scripted input list is turned into events, what is logged for the items it drops,
 * and how events are described in text. The list is split at semicolons into items of frame, kind
 * and optional argument, and a bad item yields no event. Parsed events are compared as whole
 * lists, so their order counts too.
 */
#include "launch/scripted_input.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace quorin {
namespace {

using K = ScriptedInputKind;

// The key comes last here but third in the event, so pointer events can leave it out.
ScriptedInputEvent ev(uint32_t frame, K kind, float x = 0, float y = 0, uint8_t key = 0) {
  return {frame, kind, key, x, y};
}

struct ListCase {
  const char* text;
  std::vector<ScriptedInputEvent> want;
};

TEST(ScriptedInput, Lists) {
  // Coordinates are read leniently, the rest strictly: a coordinate that is missing or unreadable
  // becomes 0 and a third one is ignored, while a wrong frame, kind or key drops the item. Names
  // are case-sensitive. Frame 4294967296 is 2^32, one past what a uint32_t holds, and is dropped
  // instead of wrapping to 0.
  const ListCase cases[] = {
      {"10:click:512,384; 20:key:Space ;30:keyup:Tab",
       {ev(10, K::Click, 512, 384), ev(20, K::Key, 0, 0, 62), ev(30, K::KeyUp, 0, 0, 63)}},
      {"5:click", {ev(5, K::Click)}},
      {"5:click:abc,7", {ev(5, K::Click, 0, 7)}},
      {"5:move:3", {ev(5, K::Move, 3, 0)}},
      {"5:look:1.5,-0.2,9", {ev(5, K::Look, 1.5f, -0.2f)}},
      {"5:rclick: 1e2 , +.5 ", {ev(5, K::RightClick, 100, 0.5f)}},
      {"5:Click:1,1", {}},
      {"5:key:space", {}},
      {"5:keyup:Space", {}},
      {"-1:click:1,1", {}},
      {"x:click:1,1", {}},
      {"5", {}},
      {":click:1,1", {}},
      {"+5:key:F12", {ev(5, K::Key, 0, 0, 170)}},
      {"0:click:1,1", {ev(0, K::Click, 1, 1)}},
      {"", {}},
      {";;1:key:H;", {ev(1, K::Key, 0, 0, 26)}},
      {"1:key:Escape;1:key:F1;1:key:F5;1:key:F7;1:key:Left;1:key:Right;1:key:Up;1:key:Down",
       {ev(1, K::Key, 0, 0, 114), ev(1, K::Key, 0, 0, 159), ev(1, K::Key, 0, 0, 163), ev(1, K::Key, 0, 0, 165),
        ev(1, K::Key, 0, 0, 80), ev(1, K::Key, 0, 0, 81), ev(1, K::Key, 0, 0, 82), ev(1, K::Key, 0, 0, 79)}},
      {"2:keyup:H", {ev(2, K::KeyUp, 0, 0, 26)}},
      {"3:move:1:2,3", {ev(3, K::Move, 0, 3)}},  // the argument is "1:2,3": x is not a number
      {"4294967296:click:1,1", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_test_inputs(c.text), c.want) << '"' << c.text << '"';
}

// A dropped item is named in a warning with the reason, so that a run missing its input says why;
// an empty piece, as after a last ";", is no mistake.
TEST(ScriptedInput, DroppedItemsAreLogged) {
  struct Case {
    const char* text;
    const char* warning;  // empty: no warning
  };
  // The key in the sixth case starts with a real escape byte in the input, but the raw string
  // expected spells it out as \x1b, so control bytes must be logged in escaped form. Quoted items
  // have lost their outer spaces.
  const Case cases[] = {
      {"5:key:space", R"(WARN quorin_run --input: item "5:key:space" dropped: the key is none of H, Tab, Space, )"
                      "Left, Right, Up, Down, Escape, F1, F5, F7, F12"},
      {"5:keyup:Space", R"(WARN quorin_run --input: item "5:keyup:Space" dropped: keyup takes only H or Tab)"},
      {" 5:Click:1,1 ", R"(WARN quorin_run --input: item "5:Click:1,1" dropped: the kind is none of click, )"
                        "rclick, move, look, key, keyup"},
      {"x:click:1,1", R"(WARN quorin_run --input: item "x:click:1,1" dropped: the frame is not a whole number)"},
      {"5", R"(WARN quorin_run --input: item "5" dropped: no "<frame>:<kind>")"},
      {"5:key:\x1b[2J", R"(WARN quorin_run --input: item "5:key:\x1b[2J" dropped: the key is none of H, Tab, )"
                        "Space, Left, Right, Up, Down, Escape, F1, F5, F7, F12"},
      {"1:key:H; ;;", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Made anew for each case and before the parse, so the count below covers this text's lines
    // alone.
    testing::LogCapture log;
    parse_test_inputs(c.text);
    if (*c.warning) {
      EXPECT_TRUE(log.contains(c.warning)) << ::testing::PrintToString(log.lines());
      EXPECT_EQ(log.lines().size(), 1u);
    } else {
      EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());
    }
  }
}

// Coordinates are shown with one decimal and key codes by name, so 62 reads Space again.
TEST(ScriptedInput, Descriptions) {
  EXPECT_EQ(describe_test_input(ev(10, K::Click, 512, 384)), "Click(512.0, 384.0)");
  EXPECT_EQ(describe_test_input(ev(1, K::RightClick, 0.5f, -2)), "RightClick(0.5, -2.0)");
  EXPECT_EQ(describe_test_input(ev(1, K::Look, 1.5f, -0.2f)), "Look(1.5, -0.2)");
  EXPECT_EQ(describe_test_input(ev(1, K::Move, 3, 0)), "Move(3.0, 0.0)");
  EXPECT_EQ(describe_test_input(ev(1, K::Key, 0, 0, 62)), "Key(Space)");
  EXPECT_EQ(describe_test_input(ev(1, K::KeyUp, 0, 0, 63)), "KeyUp(Tab)");
}

}  // namespace
}  // namespace quorin
