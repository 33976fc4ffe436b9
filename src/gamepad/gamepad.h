// The gamepad layer: SDL's game-controller subsystem with its mapping database, polled once per pump
// of the window shell (through the platform's GamepadHook) so that pads reach the engine as the same
// InputRecords as mouse and keyboard. A failed start or an absent pad is never fatal.
#pragma once

#include "platform/platform.h"
#include "platform/sdl_handles.h"

#include <SDL.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace quorin {

struct SdlGameControllerDeleter {
  void operator()(SDL_GameController* pad) const { SDL_GameControllerClose(pad); }
};
using SdlGameControllerPtr = std::unique_ptr<SDL_GameController, SdlGameControllerDeleter>;

// The running controller subsystem and the pads opened on it, by SDL instance id.
struct GamepadContext {
  SdlSubsystem subsystem;  // declared first so that it outlives the pads
  std::map<SDL_JoystickID, SdlGameControllerPtr> pads;
};

using GamepadClock = std::chrono::steady_clock;

struct GamepadState final : GamepadHook {
  std::optional<GamepadContext> context;  // absent when the subsystem failed to start
  GamepadClock::time_point poll_clock;    // time of the previous poll
  bool enabled = true;                    // the GAMEPAD port option

  std::optional<PointerPos> poll(std::span<const SDL_Event> events, std::vector<InputRecord>& batch, PointerPos pointer,
                                 InnerSizeF inner_size) override;
};

// Starts the controller subsystem and opens the pads already connected, logging "gamepad: {}" for
// each. On failure logs the warning "gamepad support unavailable: {}" and returns a state without
// context, whose polls produce nothing.
std::unique_ptr<GamepadState> gamepad_init();

// Handles the drained joystick and controller events (connections are logged even while disabled),
// appends the button, look and pointer records, and returns the pointer position the left stick moved
// to. `now` is taken as the poll's time.
std::optional<PointerPos> gamepad_poll(GamepadState& state, std::span<const SDL_Event> events,
                                       std::vector<InputRecord>& batch, PointerPos pointer, InnerSizeF inner_size,
                                       GamepadClock::time_point now = GamepadClock::now());

// The gamepad switch of the platform's attached gamepad layer; nothing without one.
void set_gamepad_enabled(Platform& platform, bool on);

}  // namespace quorin
