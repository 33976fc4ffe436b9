// Gamepad state to InputRecords. Pure: no SDL subsystem or pad is needed, so every mapping and the
// stick arithmetic are testable from hand-made state.
#pragma once

#include "platform/input_record.h"
#include "platform/platform.h"

#include <SDL_gamecontroller.h>
#include <SDL_joystick.h>

#include <optional>
#include <span>
#include <vector>

namespace quorin {

inline constexpr float STICK_DEAD_ZONE = 0.2f;
inline constexpr double MAX_POLL_STEP = 0.1;   // seconds; a long frame must not throw the view far
inline constexpr float LOOK_YAW_SPEED = 2.2f;  // radians per second at full deflection
inline constexpr float LOOK_PITCH_SPEED = 1.6f;
inline constexpr float POINTER_SPEED_PER_HEIGHT = 1.25f;  // window heights per second

// 0 inside the dead zone, then a square curve from 0 to ±1 for fine control near the centre.
float stick_response(float value);

// The record a button press or release gives, if any. `button` uses SDL's standard (positional) names:
// A is the bottom face button, B the right, X the left, Y the top.
std::optional<InputRecord> button_record(SDL_GameControllerButton button, bool pressed);

struct PadButtonChange {
  SDL_JoystickID pad = 0;
  SDL_GameControllerButton button = SDL_CONTROLLER_BUTTON_INVALID;
  bool pressed = false;
};

// One connected pad's sticks, each axis from -1 to 1 with y positive upwards.
struct PadSticks {
  SDL_JoystickID pad = 0;
  float left_x = 0.0f;
  float left_y = 0.0f;
  float right_x = 0.0f;
  float right_y = 0.0f;
};

struct PadPoll {
  std::span<const PadButtonChange> buttons;  // in the order the layer delivered them
  std::span<const PadSticks> pads;           // every connected pad
  double dt = 0.0;                           // seconds since the previous poll, uncapped
  PointerPos pointer;
  InnerSizeF inner_size;
};

// Appends the button records, then a look delta and a pointer move from the sticks. The pad of the
// newest button change is the only one whose sticks count; without button changes all pads add up.
// Returns the new pointer position when the left stick moved it. A window of zero width or height
// (minimised) gets no pointer move.
std::optional<PointerPos> translate_pad_poll(const PadPoll& poll, std::vector<InputRecord>& batch);

}  // namespace quorin
