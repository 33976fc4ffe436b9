/*
 * Appends one poll's gamepad input to a batch as input records in a fixed order: buttons first,
 * then at most one look delta, then at most one cursor position. Button changes map one by one
 * through a switch. Stick axes are shaped by a response curve, summed over the pads that count and
 * scaled by elapsed time. No state is kept between polls, so the caller supplies the current
 * pointer and gets the moved one back.
 */
#include "gamepad/pad_translation.h"

#include "platform/key_code.h"

#include <algorithm>
#include <cmath>

namespace quorin {
namespace {

constexpr uint8_t TURN_LEFT = 0;
constexpr uint8_t TURN_RIGHT = 1;
constexpr uint8_t TURN_UP = 2;
constexpr uint8_t TURN_DOWN = 3;

std::optional<InputRecord> turn(uint8_t direction, bool pressed) {
  // A turn is a step: holding the button must not repeat it, and letting go does nothing.
  if (!pressed) return std::nullopt;
  return InputRecord::make(INPUT_PAD_TURN, direction);
}

InputRecord mouse(uint8_t button, bool pressed) {
  return InputRecord::make(pressed ? INPUT_PRESS : INPUT_RELEASE, button);
}

InputRecord key(uint8_t code, bool pressed) { return InputRecord::make(pressed ? INPUT_KEY_DOWN : INPUT_KEY_UP, code); }

}  // namespace

float stick_response(float value) {
  if (!(std::fabs(value) >= STICK_DEAD_ZONE)) return 0.0f;  // also NaN
  // Rescales what lies beyond the dead zone to 0..1, so motion starts from zero at its edge
  // instead of jumping. For 0.6 this is (0.6 - 0.2) / 0.8 = 0.5, which squares to 0.25; -0.6 gives
  // -0.25, since squaring loses the sign and copysign restores it.
  const float span = (std::min(std::fabs(value), 1.0f) - STICK_DEAD_ZONE) / (1.0f - STICK_DEAD_ZONE);
  return std::copysign(span * span, value);
}

std::optional<InputRecord> button_record(SDL_GameControllerButton button, bool pressed) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return mouse(BUTTON_LEFT, pressed);
    case SDL_CONTROLLER_BUTTON_B:
      return mouse(BUTTON_RIGHT, pressed);
    case SDL_CONTROLLER_BUTTON_Y:
      return key(letter_key('H'), pressed);
    case SDL_CONTROLLER_BUTTON_X:
      return key(KEY_TAB, pressed);
    case SDL_CONTROLLER_BUTTON_START:
      return key(KEY_ESCAPE, pressed);
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return turn(TURN_LEFT, pressed);
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return turn(TURN_RIGHT, pressed);
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return turn(TURN_UP, pressed);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return turn(TURN_DOWN, pressed);
    default:
      return std::nullopt;
  }
}

std::optional<PointerPos> translate_pad_poll(const PadPoll& poll, std::vector<InputRecord>& batch) {
  for (const PadButtonChange& change : poll.buttons) {
    if (auto record = button_record(change.button, change.pressed)) batch.push_back(*record);
  }

  // A release counts as the newest change too, and so does a button that yields no record.
  const std::optional<SDL_JoystickID> active =
      poll.buttons.empty() ? std::nullopt : std::optional(poll.buttons.back().pad);
  float lx = 0.0f;
  float ly = 0.0f;
  float rx = 0.0f;
  float ry = 0.0f;
  for (const PadSticks& pad : poll.pads) {
    if (active && pad.pad != *active) continue;
    lx += stick_response(pad.left_x);
    ly += stick_response(pad.left_y);
    rx += stick_response(pad.right_x);
    ry += stick_response(pad.right_y);
  }

  // A negative step becomes 0, and a step of 0.5 s counts as 0.1 s.
  const float dt = static_cast<float>(std::clamp(poll.dt, 0.0, MAX_POLL_STEP));
  if (rx != 0.0f || ry != 0.0f) {
    batch.push_back(InputRecord::make(INPUT_LOOK, 0, rx * LOOK_YAW_SPEED * dt, ry * LOOK_PITCH_SPEED * dt));
  }

  const auto [width, height] = poll.inner_size;
  // The negated comparisons also turn away NaN sizes. Sizes of at least 1 keep the upper bounds
  // below at 0 or more, as std::clamp needs.
  if ((lx == 0.0f && ly == 0.0f) || !(width >= 1.0f) || !(height >= 1.0f)) return std::nullopt;
  // The height sets the speed on both axes so that the pointer moves alike across and down.
  const float speed = height * POINTER_SPEED_PER_HEIGHT;
  // Stick y grows upwards but pointer y downwards, hence the minus. In a window 800 high, full
  // deflection for 0.1 s moves 800 * 1.25 * 0.1 = 100 pixels.
  const PointerPos moved{std::clamp(poll.pointer.x + lx * speed * dt, 0.0f, width - 1.0f),
                         std::clamp(poll.pointer.y - ly * speed * dt, 0.0f, height - 1.0f)};
  batch.push_back(InputRecord::make(INPUT_CURSOR, 0, moved.x, moved.y));
  return moved;
}

}  // namespace quorin
