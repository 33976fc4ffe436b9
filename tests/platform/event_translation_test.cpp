/*
 * Builds SDL events by hand and checks what is made of them, so no window or device is needed.
 * dispatch_app_event adds to one of two lists: input records for keys, mouse, resizing and
 * quitting, or gamepad events held aside for the caller. Other events add to neither list.
 * Positions and window sizes are multiplied by a PixelScale, which pixel_scale works out from the
 * window size and the size in pixels. The key code table and the exact storage of InputRecord have
 * tests of their own.
 */
#include "platform/event_translation.h"

#include "platform/key_code.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorin {
namespace {

// SDL_Event is a union, so clearing it first leaves no stray bytes in the fields that are not set.
// SDL marks the extra events of a held key with a repeat that is not zero.
SDL_Event key(Uint32 type, SDL_Scancode scancode, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat;
  e.key.keysym.scancode = scancode;
  return e;
}

SDL_Event button(Uint32 type, Uint8 which) {
  SDL_Event e{};
  e.type = type;
  e.button.type = type;
  e.button.button = which;
  return e;
}

// x and y are the position in the window, while dx and dy are the movement since the last event.
// The two travel separately because only the position is scaled.
SDL_Event motion(Sint32 x, Sint32 y, Sint32 dx, Sint32 dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

// SDL packs the window events into one type and tells them apart by this id. For the size events
// data1 and data2 are the width and height.
SDL_Event window(SDL_WindowEventID id, Sint32 data1 = 0, Sint32 data2 = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<Uint8>(id);
  e.window.data1 = data1;
  e.window.data2 = data2;
  return e;
}

SDL_Event of_type(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

SDL_Event wheel(Sint32 y) {
  SDL_Event e = of_type(SDL_MOUSEWHEEL);
  e.wheel.y = y;
  return e;
}

InputRecord rec(uint8_t kind, uint8_t code = 0, float a = 0, float b = 0) {
  return InputRecord::make(kind, code, a, b);
}

struct TranslationCase {
  std::string name;
  std::vector<SDL_Event> events;
  std::vector<InputRecord> expected;
  // Left out of a row, this passes positions and sizes through unchanged.
  PixelScale scale{};
};

TEST(EventTranslation, Table) {
  // The scaled row doubles the position 10,20 to 20,40 and the size 640x360 to 1280x720 but leaves
  // the motion 3,-4 alone. Sizes are taken from SIZE_CHANGED, which SDL also sends when the
  // program itself resizes the window. A close and an SDL_QUIT together give two quit records, so
  // whoever reads them has to accept a second one.
  const std::vector<TranslationCase> cases = {
      {"held key gives one down and one up",
       {key(SDL_KEYDOWN, SDL_SCANCODE_H), key(SDL_KEYDOWN, SDL_SCANCODE_H, 1), key(SDL_KEYDOWN, SDL_SCANCODE_H, 1),
        key(SDL_KEYUP, SDL_SCANCODE_H)},
       {rec(INPUT_KEY_DOWN, 26), rec(INPUT_KEY_UP, 26)}},
      {"keys outside the table give nothing",
       {key(SDL_KEYDOWN, SDL_SCANCODE_RETURN), key(SDL_KEYUP, SDL_SCANCODE_LSHIFT), key(SDL_KEYDOWN, SDL_SCANCODE_1),
        key(SDL_KEYDOWN, SDL_SCANCODE_UNKNOWN)},
       {}},
      {"left and right buttons",
       {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT),
        button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT), button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT)},
       {rec(INPUT_PRESS, 0), rec(INPUT_RELEASE, 0), rec(INPUT_PRESS, 1), rec(INPUT_RELEASE, 1)}},
      {"middle and extra buttons and the wheel give nothing",
       {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE), button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE),
        button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1), button(SDL_MOUSEBUTTONUP, SDL_BUTTON_X2), wheel(1), wheel(-3)},
       {}},
      {"each move gives a cursor record then its raw motion, in order",
       {motion(10, 20, 3, -4), motion(11, 18, 1, -2)},
       {rec(INPUT_CURSOR, 0, 10, 20), rec(INPUT_MOTION, 0, 3, -4), rec(INPUT_CURSOR, 0, 11, 18),
        rec(INPUT_MOTION, 0, 1, -2)}},
      {"high-DPI scales positions and sizes but not raw motion",
       {motion(10, 20, 3, -4), window(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 360)},
       {rec(INPUT_CURSOR, 0, 20, 40), rec(INPUT_MOTION, 0, 3, -4), InputRecord::resize(1280, 720)},
       {2.0f, 2.0f}},
      {"one resize record per size change; RESIZED would duplicate it",
       {window(SDL_WINDOWEVENT_RESIZED, 800, 600), window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600),
        window(SDL_WINDOWEVENT_SIZE_CHANGED, 1024, 768)},
       {InputRecord::resize(800, 600), InputRecord::resize(1024, 768)}},
      {"a zero or negative size reads as 0",
       {window(SDL_WINDOWEVENT_SIZE_CHANGED, 0, -5)},
       {InputRecord::resize(0, 0)}},
      {"close and a quit signal each give one quit",
       {window(SDL_WINDOWEVENT_CLOSE), of_type(SDL_QUIT)},
       {rec(INPUT_QUIT), rec(INPUT_QUIT)}},
      {"other window and loop events give nothing",
       {window(SDL_WINDOWEVENT_SHOWN), window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_MINIMIZED),
        window(SDL_WINDOWEVENT_MOVED, 5, 5), of_type(SDL_TEXTINPUT), of_type(SDL_USEREVENT), of_type(SDL_APP_LOWMEMORY),
        of_type(SDL_FINGERDOWN)},
       {}},
  };
  for (const auto& c : cases) {
    std::vector<InputRecord> out;
    std::vector<SDL_Event> pad;
    // Both lists live for the whole row and are added to, so the comparison also covers the order
    // across events.
    for (const SDL_Event& e : c.events) dispatch_app_event(e, c.scale, out, pad);
    EXPECT_EQ(out, c.expected) << c.name;
    EXPECT_TRUE(pad.empty()) << c.name;
  }
}

TEST(EventTranslation, GamepadEventsAreHeldAsideInOrder) {
  // Raw joystick events are held aside along with the controller ones.
  const std::vector<Uint32> types = {SDL_JOYDEVICEADDED,       SDL_CONTROLLERDEVICEADDED, SDL_CONTROLLERBUTTONDOWN,
                                     SDL_CONTROLLERAXISMOTION, SDL_JOYBUTTONUP,           SDL_CONTROLLERSENSORUPDATE};
  std::vector<InputRecord> out;
  std::vector<SDL_Event> pad;
  for (Uint32 t : types) dispatch_app_event(of_type(t), {}, out, pad);
  EXPECT_TRUE(out.empty());
  ASSERT_EQ(pad.size(), types.size());
  for (size_t i = 0; i < types.size(); ++i) EXPECT_EQ(pad[i].type, types[i]);
}

TEST(KeyCodes, PhysicalKeyTable) {
  // The codes run in blocks: letters are 19 plus the place after A, so H is 19 + 7 = 26; keypad
  // digits are 84 plus the digit; function keys are 158 plus the number, so F12 is 170. SDL
  // numbers KP_0 after KP_9, so one fixed offset from the scancode cannot cover all ten keypad
  // digits.
  const std::vector<std::pair<SDL_Scancode, KeyCode>> mapped = {
      {SDL_SCANCODE_A, 19},    {SDL_SCANCODE_D, 22},       {SDL_SCANCODE_H, 26},    {SDL_SCANCODE_L, 30},
      {SDL_SCANCODE_S, 37},    {SDL_SCANCODE_W, 41},       {SDL_SCANCODE_Z, 44},    {SDL_SCANCODE_SPACE, 62},
      {SDL_SCANCODE_TAB, 63},  {SDL_SCANCODE_DOWN, 79},    {SDL_SCANCODE_LEFT, 80}, {SDL_SCANCODE_RIGHT, 81},
      {SDL_SCANCODE_UP, 82},   {SDL_SCANCODE_KP_0, 84},    {SDL_SCANCODE_KP_1, 85}, {SDL_SCANCODE_KP_5, 89},
      {SDL_SCANCODE_KP_9, 93}, {SDL_SCANCODE_ESCAPE, 114}, {SDL_SCANCODE_F1, 159},  {SDL_SCANCODE_F11, 169},
      {SDL_SCANCODE_F12, 170},
  };
  for (const auto& [scancode, code] : mapped) {
    EXPECT_EQ(key_code_for_scancode(scancode), code) << SDL_GetScancodeName(scancode);
  }
  // These include near neighbours of the mapped blocks: the digits of the top row, the keypad
  // period and F13 must not slip in.
  for (SDL_Scancode other : {SDL_SCANCODE_0, SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_PERIOD, SDL_SCANCODE_F13,
                             SDL_SCANCODE_LCTRL, SDL_SCANCODE_UNKNOWN}) {
    EXPECT_EQ(key_code_for_scancode(other), std::nullopt) << SDL_GetScancodeName(other);
  }
  EXPECT_EQ(letter_key('H'), 26);
  EXPECT_EQ(numpad_key(8), 92);
  EXPECT_EQ(function_key(11), 169);
}

TEST(PixelScale, ZeroSizeWindowKeepsNeutralScale) {
  const auto check = [](PixelScale s, float x, float y) {
    EXPECT_FLOAT_EQ(s.x, x);
    EXPECT_FLOAT_EQ(s.y, y);
  };
  check(pixel_scale(800, 600, 800, 600), 1, 1);
  check(pixel_scale(640, 360, 1280, 720), 2, 2);
  check(pixel_scale(0, 0, 0, 0), 1, 1);
  // The axes are worked out apart: the zero width gives a neutral 1, while the height still gives
  // 1200 / 600 = 2.
  check(pixel_scale(0, 600, 0, 1200), 1, 2);
  // A zero pixel size also gives 1, since a scale of 0 would move all positions to 0.
  check(pixel_scale(800, 600, 0, 0), 1, 1);
  check(pixel_scale(-1, -1, 10, 10), 1, 1);
}

TEST(InputRecord, ResizeKeepsU32ValuesExactly) {
  // Converting to float would round 0xFFFFFFFF up to 4294967296, and 0x7FC00001 holds the bits of
  // a float NaN. The values survive only if their bits are stored as they are.
  for (uint32_t v : {0u, 1u, 1920u, 0x7FC00001u, 0xFFFFFFFFu}) {
    // Flipping the lowest bit makes the second value differ from the first, so mixing up the two
    // would show.
    const InputRecord r = InputRecord::resize(v, v ^ 1u);
    EXPECT_EQ(r.a_u32(), v);
    EXPECT_EQ(r.b_u32(), v ^ 1u);
    // A NaN does not equal itself as a float, so equality cannot rest on a plain comparison of
    // floats.
    EXPECT_EQ(r, InputRecord::resize(v, v ^ 1u));  // also for the NaN bit patterns
  }
  EXPECT_NE(InputRecord::resize(1920, 1080), InputRecord::resize(1080, 1920));
}

}  // namespace
}  // namespace quorin
