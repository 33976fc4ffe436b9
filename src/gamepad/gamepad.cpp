/*
 * Tracks connected controllers and turns their input into the engine's input records. Start-up
 * opens the pads already present; each poll then applies connections and removals, gathers button
 * changes, reads the sticks of the open pads and hands it all to translate_pad_poll with the time
 * since the last poll. The open pads live in a map keyed by SDL instance id, and their handles
 * close when they are erased. Without a context, polling only moves the clock on.
 */
#include "gamepad/gamepad.h"

#include "base/log.h"
#include "gamepad/pad_translation.h"

#include <algorithm>
#include <string>

namespace quorin {
namespace {

std::string pad_name(SDL_GameController* pad) {
  if (const char* name = SDL_GameControllerName(pad)) return name;
  if (const char* name = SDL_JoystickName(SDL_GameControllerGetJoystick(pad))) return name;
  return "unnamed gamepad";
}

// Opens the pad at `device_index` unless it is open already: SDL also announces the pads present at
// start-up as new connections, which must not be counted twice.
SdlGameControllerPtr* open_pad(GamepadContext& context, int device_index) {
  // A device index shifts as pads come and go, while the instance id stays with one connection, so
  // the id is the key. SDL gives -1 for an index that is no longer valid.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
  if (id < 0 || context.pads.contains(id)) return nullptr;
  SdlGameControllerPtr pad(SDL_GameControllerOpen(device_index));
  if (!pad) {
    log::warn(log::Target::Gamepad, "cannot open gamepad: {}", SDL_GetError());
    return nullptr;
  }
  // The address stays good while other pads are added or removed, since map entries do not move;
  // it ends when this pad is erased.
  return &(context.pads[id] = std::move(pad));
}

// SDL's range is uneven: -32768 / 32767 is slightly below -1, which the clamp brings back to -1,
// while 32767 gives exactly 1.
float axis(SDL_GameController* pad, SDL_GameControllerAxis which) {
  return std::clamp(static_cast<float>(SDL_GameControllerGetAxis(pad, which)) / 32767.0f, -1.0f, 1.0f);
}

PadSticks sticks(SDL_JoystickID id, SDL_GameController* pad) {
  // SDL's y axes grow downwards.
  return {id, axis(pad, SDL_CONTROLLER_AXIS_LEFTX), -axis(pad, SDL_CONTROLLER_AXIS_LEFTY),
          axis(pad, SDL_CONTROLLER_AXIS_RIGHTX), -axis(pad, SDL_CONTROLLER_AXIS_RIGHTY)};
}

}  // namespace

std::unique_ptr<GamepadState> gamepad_init() {
  auto state = std::make_unique<GamepadState>();
  // Buttons are mapped by position (bottom face button = left click), whatever the pad's labels say.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  auto subsystem = SdlSubsystem::start(SDL_INIT_GAMECONTROLLER);
  if (!subsystem) {
    log::warn(log::Target::Gamepad, "gamepad support unavailable: {}", subsystem.error().message());
  } else {
    GamepadContext& context = state->context.emplace();
    // The subsystem must be held here before any pad is opened on it.
    context.subsystem = std::move(subsystem).value();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (!SDL_IsGameController(i)) continue;
      if (auto* pad = open_pad(context, i)) log::info(log::Target::Gamepad, "gamepad: {}", pad_name(pad->get()));
    }
  }
  // Set after the pads are opened, so that the first poll's step does not include the time
  // start-up took.
  state->poll_clock = GamepadClock::now();
  state->enabled = true;
  return state;
}

std::optional<PointerPos> gamepad_poll(GamepadState& state, std::span<const SDL_Event> events,
                                       std::vector<InputRecord>& batch, PointerPos pointer, InnerSizeF inner_size,
                                       GamepadClock::time_point now) {
  const double dt = std::chrono::duration<double>(now - state.poll_clock).count();
  // Moved on before the early returns, so that the first poll after the gamepad is enabled again
  // does not see the whole disabled span as one step.
  state.poll_clock = now;
  if (!state.context) return std::nullopt;
  GamepadContext& context = *state.context;

  std::vector<PadButtonChange> buttons;
  for (const SDL_Event& event : events) {
    switch (event.type) {
      case SDL_CONTROLLERDEVICEADDED:
        // For an added device SDL puts a device index in `which`; for a removed one it is the
        // instance id, which matches the map's key.
        if (auto* pad = open_pad(context, event.cdevice.which)) {
          log::info(log::Target::Gamepad, "gamepad connected: {}", pad_name(pad->get()));
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (context.pads.erase(event.cdevice.which) != 0) log::info(log::Target::Gamepad, "gamepad disconnected");
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        buttons.push_back({event.cbutton.which, static_cast<SDL_GameControllerButton>(event.cbutton.button),
                           event.cbutton.state == SDL_PRESSED});
        break;
      default:
        break;
    }
  }
  // Tested after the events, so that pads plugged in or pulled out while disabled are still
  // tracked; button changes gathered in such a poll are dropped.
  if (!state.enabled) return std::nullopt;

  std::vector<PadSticks> pads;
  pads.reserve(context.pads.size());
  // Sticks are read as they stand now, not from motion events, so a stick held still keeps giving
  // its value at each poll.
  for (const auto& [id, pad] : context.pads) pads.push_back(sticks(id, pad.get()));
  return translate_pad_poll(PadPoll{buttons, pads, dt, pointer, inner_size}, batch);
}

std::optional<PointerPos> GamepadState::poll(std::span<const SDL_Event> events, std::vector<InputRecord>& batch,
                                             PointerPos pointer, InnerSizeF inner_size) {
  return gamepad_poll(*this, events, batch, pointer, inner_size);
}

void set_gamepad_enabled(Platform& platform, bool on) {
  // The cast gives null when no hook is attached or it is of another type, and the call then does
  // nothing.
  if (auto* state = dynamic_cast<GamepadState*>(platform.gamepad.get())) state->enabled = on;
}

}  // namespace quorin
