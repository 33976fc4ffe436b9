// The one form in which window, mouse, keyboard and gamepad activity reaches the engine.
#pragma once

#include <bit>
#include <cstdint>

namespace quorin {

enum InputKind : uint8_t {
  INPUT_CURSOR = 0,    // pointer moved: a, b = window pixels
  INPUT_MOTION = 1,    // raw mouse movement: a, b = device counts
  INPUT_PRESS = 2,     // code 0 left, 1 right
  INPUT_RELEASE = 3,   // code 0 left, 1 right
  INPUT_KEY_DOWN = 4,  // code = KeyCode, auto-repeats dropped
  INPUT_KEY_UP = 5,    // code = KeyCode
  INPUT_PAD_TURN = 6,  // code 0 left, 1 right, 2 up, 3 down
  INPUT_LOOK = 7,      // a, b = yaw and pitch change
  INPUT_RESIZE = 8,    // a, b = inner size in physical pixels, as u32 bits
  INPUT_QUIT = 9,
};

inline constexpr uint8_t BUTTON_LEFT = 0;
inline constexpr uint8_t BUTTON_RIGHT = 1;

// `a` and `b` are f32 for every kind but INPUT_RESIZE, whose u32 values are stored bit for bit.
struct InputRecord {
  uint8_t kind = 0;
  uint8_t code = 0;
  uint8_t clicks = 0;  // presses and releases: 2 for the second of a double click, and so on
  uint8_t reserved = 0;
  float a = 0.0f;
  float b = 0.0f;

  static constexpr InputRecord make(uint8_t kind, uint8_t code = 0, float a = 0.0f, float b = 0.0f) {
    InputRecord r;
    r.kind = kind;
    r.code = code;
    r.a = a;
    r.b = b;
    return r;
  }
  static constexpr InputRecord button(uint8_t kind, uint8_t code, uint8_t clicks) {
    InputRecord r = make(kind, code);
    r.clicks = clicks;
    return r;
  }
  static constexpr InputRecord resize(uint32_t width, uint32_t height) {
    return make(INPUT_RESIZE, 0, std::bit_cast<float>(width), std::bit_cast<float>(height));
  }

  constexpr uint32_t a_u32() const { return std::bit_cast<uint32_t>(a); }
  constexpr uint32_t b_u32() const { return std::bit_cast<uint32_t>(b); }

  // Bitwise, so that u32 values read as denormals or NaN still compare as stored.
  friend constexpr bool operator==(const InputRecord& l, const InputRecord& r) {
    return l.kind == r.kind && l.code == r.code && l.clicks == r.clicks && l.a_u32() == r.a_u32() &&
           l.b_u32() == r.b_u32();
  }
};
static_assert(sizeof(InputRecord) == 12);

}  // namespace quorin
