// The window shell: the program's one window, its event pump and the system pointer.
//
// Everything here runs on the main thread. Events reach the engine only while a pump runs
// (start_platform and pump_platform_events); between pumps they wait in SDL's queue.
#pragma once

#include "base/error.h"
#include "platform/event_translation.h"
#include "platform/input_record.h"
#include "platform/sdl_handles.h"

#include "base/screen_size.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorin {

// (width, height) in physical pixels.

// A position in window pixels.
struct PointerPos {
  float x = 0.0f;
  float y = 0.0f;
  friend bool operator==(const PointerPos&, const PointerPos&) = default;
};

// The window's inner size in pixels as the gamepad layer's pointer arithmetic uses it.
struct InnerSizeF {
  float width = 0.0f;
  float height = 0.0f;
  friend bool operator==(const InnerSizeF&, const InnerSizeF&) = default;
};

struct WindowAttributes {
  std::string title;
  ScreenSize inner_size{0, 0};
  ScreenSize min_inner_size{320, 240};
  std::optional<std::pair<int32_t, int32_t>> position;  // screen pixels; none lets the system place it
  bool fullscreen = false;                              // borderless, on the current monitor
};

// Where the gamepad layer plugs into the pump. Each pump hands it the joystick and controller
// events drained since the previous one; it appends its records to `batch` after the window's and
// may return a new pointer position. `inner_size` is 1 x 1 without a window and may be 0 x 0 while
// the window is minimised.
class GamepadHook {
 public:
  virtual ~GamepadHook() = default;
  virtual std::optional<PointerPos> poll(std::span<const SDL_Event> events, std::vector<InputRecord>& batch,
                                         PointerPos pointer, InnerSizeF inner_size) = 0;
};

struct Platform {
  SdlSubsystem video;  // declared first so that it outlives the window
  WindowAttributes attributes;
  SdlWindowPtr window;
  std::vector<InputRecord> queue;
  PointerPos pointer_pos;
  bool grabbed = false;
  std::unique_ptr<GamepadHook> gamepad;
  std::vector<SDL_Event> gamepad_events;  // held for the gamepad's next poll
  // Off in automated runs: their input comes from the command line and the test hooks alone, so
  // that the pointer of another window on the same display cannot steer them.
  bool player_input = true;
};

// Opens the window (ready for an OpenGL 3.3 core context) and lets it settle at the asked inner size;
// the records of that start-up are dropped. Fails with "window was not created".
Result<Platform> start_platform(std::string_view title, uint32_t width, uint32_t height, bool fullscreen,
                                std::optional<std::pair<int32_t, int32_t>> position);

// Creates the window from the stored attributes unless it exists. On failure logs
// "cannot create window: {}" and queues INPUT_QUIT.
void on_resumed(Platform& platform);

// The records gathered since the previous call: the window's first, then the gamepad's. Never waits.
std::vector<InputRecord> pump_platform_events(Platform& platform);

// Moves the system pointer to window pixel (x, y), rounded to the nearest pixel. Failures are ignored.
void set_cursor_position(Platform& platform, float x, float y);

// Mouse-look grab: locks the pointer in place, or confines it to the window where locking is refused.
// `grabbed` follows only a request that succeeded, so a refused one is tried again on the next call.
void set_cursor_grab(Platform& platform, bool on);

// Borderless full screen on the monitor that holds the window, or back to a normal window.
void set_fullscreen_borderless(Platform& platform, bool on);

// Whether the window now fills its monitor, borderless or in an exclusive mode.
bool window_fullscreen(const Platform& platform);

// The window's inner size in physical pixels; (0, 0) without a window or while minimised.
ScreenSize window_inner_size(const Platform& platform);

// Asks for an inner size in physical pixels; the system may clamp it (minimum 320 x 240).
void request_inner_size(Platform& platform, ScreenSize size);

// The window for the GL context; null before the window exists.
inline SDL_Window* window_handle(const Platform& platform) { return platform.window.get(); }

// Physical pixels per window coordinate of the current window.
PixelScale window_pixel_scale(const Platform& platform);

void attach_gamepad(Platform& platform, std::unique_ptr<GamepadHook> gamepad);

}  // namespace quorin
