/*
 * Feeds hand-made button changes and stick values to the pad translation and compares what comes
 * out, so no SDL device is involved. The single-value helpers are tested first. The poll tests
 * then go through run(), which keeps both results of a poll: the pointer position it returns and
 * the records it appends. Expected numbers follow from the 1280 x 720 window and the time step
 * each test passes in.
 */
#include "gamepad/pad_translation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace quorin {
namespace {

TEST(StickResponse, DeadZoneThenSquareCurve) {
  struct Case {
    float in;
    float out;
  };
  // Up to 0.2 the result is 0. Beyond that the remaining travel is rescaled to 0..1, squared and
  // given its sign back: 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5, then 0.25. Input past full travel is
  // limited to 1, and NaN must come out as 0 so that it cannot spread into positions.
  const Case cases[] = {{0.0f, 0.0f},    {0.15f, 0.0f}, {-0.19f, 0.0f}, {0.2f, 0.0f}, {0.6f, 0.25f},
                        {-0.6f, -0.25f}, {1.0f, 1.0f},  {-1.0f, -1.0f}, {1.5f, 1.0f}, {std::nanf(""), 0.0f}};
  for (const Case& c : cases) EXPECT_NEAR(stick_response(c.in), c.out, 1e-6f) << "stick at " << c.in;
}

TEST(ButtonRecord, MapsFaceButtonsStartAndTurns) {
  struct Case {
    SDL_GameControllerButton button;
    std::optional<InputRecord> press;
    std::optional<InputRecord> release;
  };
  const auto rec = [](uint8_t kind, uint8_t code) { return std::optional(InputRecord::make(kind, code)); };
  const std::optional<InputRecord> none;
  // Turns act on the press alone, so their release is empty, while presses and keys need both
  // halves. Unmapped buttons, INVALID included, give an empty result both ways rather than some
  // default record.
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_A, rec(INPUT_PRESS, 0), rec(INPUT_RELEASE, 0)},
      {SDL_CONTROLLER_BUTTON_B, rec(INPUT_PRESS, 1), rec(INPUT_RELEASE, 1)},
      {SDL_CONTROLLER_BUTTON_Y, rec(INPUT_KEY_DOWN, 26), rec(INPUT_KEY_UP, 26)},
      {SDL_CONTROLLER_BUTTON_X, rec(INPUT_KEY_DOWN, 63), rec(INPUT_KEY_UP, 63)},
      {SDL_CONTROLLER_BUTTON_START, rec(INPUT_KEY_DOWN, 114), rec(INPUT_KEY_UP, 114)},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, rec(INPUT_PAD_TURN, 0), none},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, rec(INPUT_PAD_TURN, 0), none},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, rec(INPUT_PAD_TURN, 1), none},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, rec(INPUT_PAD_TURN, 1), none},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, rec(INPUT_PAD_TURN, 2), none},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, rec(INPUT_PAD_TURN, 3), none},
      {SDL_CONTROLLER_BUTTON_BACK, none, none},
      {SDL_CONTROLLER_BUTTON_GUIDE, none, none},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, none, none},
      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, none, none},
      {SDL_CONTROLLER_BUTTON_MISC1, none, none},
      {SDL_CONTROLLER_BUTTON_PADDLE1, none, none},
      {SDL_CONTROLLER_BUTTON_INVALID, none, none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(button_record(c.button, true), c.press) << "press of button " << c.button;
    EXPECT_EQ(button_record(c.button, false), c.release) << "release of button " << c.button;
  }
}

constexpr InnerSizeF WINDOW{1280.0f, 720.0f};

struct Outcome {
  std::vector<InputRecord> records;
  std::optional<PointerPos> moved;
};

// The default pointer is the window centre. A full tilt moves it 90 pixels at most per poll, so
// tests that don't pass a position stay clear of the edge limits.
Outcome run(const std::vector<PadButtonChange>& buttons, const std::vector<PadSticks>& pads, double dt,
            PointerPos pointer = {640.0f, 360.0f}, InnerSizeF inner = WINDOW) {
  Outcome out;
  out.moved = translate_pad_poll(PadPoll{buttons, pads, dt, pointer, inner}, out.records);
  return out;
}

TEST(PadPoll, LeftStickMovesThePointerByWindowHeightPerSecond) {
  struct Case {
    const char* name;
    PadSticks pad;
    double dt;
    PointerPos from;
    PointerPos to;
  };
  // Both axes take their speed from the window height: 720 x 1.25 = 900 pixels per second. At 0.6
  // the response is 0.25, so 0.1 s gives 22.5 pixels. Positions stop at size minus 1: 1270 + 90
  // ends at 1279, not 1280.
  const Case cases[] = {
      // 720 x 1.25 x 0.05 = 45 pixels.
      {"full right", {1, 1.0f, 0.0f}, 0.05, {100.0f, 100.0f}, {145.0f, 100.0f}},
      {"up moves up", {1, 0.0f, 1.0f}, 0.05, {100.0f, 100.0f}, {100.0f, 55.0f}},
      {"quarter speed at 0.6", {1, -0.6f, 0.0f}, 0.1, {500.0f, 100.0f}, {477.5f, 100.0f}},
      {"long frame counts as 0.1 s", {1, 1.0f, 0.0f}, 0.5, {100.0f, 100.0f}, {190.0f, 100.0f}},
      {"stops at right and top edges", {1, 1.0f, 1.0f}, 0.1, {1270.0f, 5.0f}, {1279.0f, 0.0f}},
      {"stops at left and bottom edges", {1, -1.0f, -1.0f}, 0.1, {5.0f, 715.0f}, {0.0f, 719.0f}},
  };
  for (const Case& c : cases) {
    const Outcome out = run({}, {c.pad}, c.dt, c.from);
    ASSERT_TRUE(out.moved) << c.name;
    EXPECT_NEAR(out.moved->x, c.to.x, 1e-3f) << c.name;
    EXPECT_NEAR(out.moved->y, c.to.y, 1e-3f) << c.name;
    ASSERT_EQ(out.records.size(), 1u) << c.name;
    // Compared exactly: the record has to carry the very position that was returned, or the two
    // would drift apart.
    EXPECT_EQ(out.records[0], InputRecord::make(INPUT_CURSOR, 0, out.moved->x, out.moved->y)) << c.name;
  }
}

TEST(PadPoll, RightStickGivesALookDeltaScaledByTime) {
  const Outcome out = run({}, {{1, 0.0f, 0.0f, 1.0f, -0.6f}}, 0.05);
  EXPECT_FALSE(out.moved);
  ASSERT_EQ(out.records.size(), 1u);
  EXPECT_EQ(out.records[0].kind, INPUT_LOOK);
  // Full tilt counts 2.2 per second sideways, so 0.05 s gives 0.11. Vertically the rate is 1.6 and
  // -0.6 responds as -0.25, which gives -0.02.
  EXPECT_NEAR(out.records[0].a, 2.2f * 0.05f, 1e-6f);
  EXPECT_NEAR(out.records[0].b, -0.25f * 1.6f * 0.05f, 1e-6f);
}

TEST(PadPoll, SticksInsideTheDeadZoneDoNothing) {
  const Outcome out = run({}, {{1, 0.15f, -0.15f, 0.1f, 0.19f}}, 0.05);
  // No movement is an empty optional, not a move to the same place.
  EXPECT_FALSE(out.moved);
  EXPECT_TRUE(out.records.empty());
}

TEST(PadPoll, ButtonRecordsComeFirstInOrderThenLookThenPointer) {
  const Outcome out = run(
      {{1, SDL_CONTROLLER_BUTTON_A, true}, {1, SDL_CONTROLLER_BUTTON_BACK, true}, {1, SDL_CONTROLLER_BUTTON_A, false}},
      {{1, 1.0f, 0.0f, 1.0f, 0.0f}}, 0.05);
  // Three button changes give only two records, because the unmapped BACK leaves no placeholder
  // between them.
  ASSERT_EQ(out.records.size(), 4u);
  EXPECT_EQ(out.records[0], InputRecord::make(INPUT_PRESS, 0));
  EXPECT_EQ(out.records[1], InputRecord::make(INPUT_RELEASE, 0));
  EXPECT_EQ(out.records[2].kind, INPUT_LOOK);
  EXPECT_EQ(out.records[3].kind, INPUT_CURSOR);
}

TEST(PadPoll, NewestButtonSelectsThePadWhoseSticksCount) {
  const std::vector<PadSticks> pads = {{1, 1.0f, 0.0f}, {2, 0.0f, 0.0f, 1.0f, 0.0f}};
  // Pad 2's button is the newest: pad 1's left stick is ignored, even an unmapped button selects.
  const Outcome second = run({{1, SDL_CONTROLLER_BUTTON_A, true}, {2, SDL_CONTROLLER_BUTTON_GUIDE, false}}, pads, 0.1);
  EXPECT_FALSE(second.moved);
  // Pad 1's press still gives its record although its sticks are ignored; the look record comes
  // from pad 2, found by its id.
  ASSERT_EQ(second.records.size(), 2u);
  EXPECT_EQ(second.records[1].kind, INPUT_LOOK);

  // Without buttons both pads add up.
  const Outcome both = run({}, pads, 0.1);
  ASSERT_EQ(both.records.size(), 2u);
  EXPECT_EQ(both.records[0].kind, INPUT_LOOK);
  EXPECT_EQ(both.records[1].kind, INPUT_CURSOR);

  // Opposite sticks cancel out.
  const Outcome cancelled = run({}, {{1, 1.0f, 0.0f}, {2, -1.0f, 0.0f}}, 0.1);
  EXPECT_TRUE(cancelled.records.empty());
}

TEST(PadPoll, MinimisedWindowGetsNoPointerMoveButStillLooks) {
  // One zero dimension is enough to stop the pointer, since the range 0 to size minus 1 would then
  // be empty. Looking depends on time alone and goes on.
  for (const InnerSizeF inner : {InnerSizeF{0.0f, 0.0f}, InnerSizeF{800.0f, 0.0f}, InnerSizeF{0.0f, 600.0f}}) {
    const Outcome out = run({}, {{1, 1.0f, 1.0f, 1.0f, 1.0f}}, 0.05, {0.0f, 0.0f}, inner);
    EXPECT_FALSE(out.moved);
    ASSERT_EQ(out.records.size(), 1u);
    EXPECT_EQ(out.records[0].kind, INPUT_LOOK);
  }
}

}  // namespace
}  // namespace quorin
