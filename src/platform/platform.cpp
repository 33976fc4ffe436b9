/*
 * Owns the window's life and the flow of input from SDL to the engine. start_platform brings up
 * SDL video, creates the window through on_resumed and waits for its size to settle. After that
 * pump_platform_events drains SDL into the platform's queue, lets the gamepad hook add its part
 * and hands the batch over. Callers speak in physical pixels while SDL's window calls take
 * coordinates, so sizes and pointer positions pass through window_pixel_scale on the way.
 */
#include "platform/platform.h"

#include "base/log.h"
#include "platform/pointer_math.h"
#include "platform/video_driver_choice.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace quorin {
namespace {

constexpr char WINDOW_NOT_CREATED[] = "window was not created";
// Together with the delay below, this bounds the wait at start to about 10 x 10 = 100 ms, plus the
// time the calls take.
constexpr int SETTLE_TRIES = 10;
constexpr Uint32 SETTLE_DELAY_MS = 10;

// SDL takes sizes as int; 0 and values past INT_MAX would turn into errors or negative sizes.
int window_coord(double value) { return static_cast<int>(std::clamp(std::round(value), 1.0, double{INT_MAX})); }

// The GPU layer makes its context on this window later; GLX picks the window's visual from these
// attributes, so they must be in place before the window exists.
void set_gl_attributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 0);
}

void drain_events(Platform& platform) {
  // Read once for the whole drain, so every event in it is converted with the same scale.
  const PixelScale scale = window_pixel_scale(platform);
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // With player_input off, mouse, keyboard and gamepad events are discarded, while resize, close
    // and quit still get through.
    if (!platform.player_input && is_player_input_event(event)) continue;
    dispatch_app_event(event, scale, platform.queue, platform.gamepad_events);
  }
}

}  // namespace

Result<Platform> start_platform(std::string_view title, uint32_t width, uint32_t height, bool fullscreen,
                                std::optional<std::pair<int32_t, int32_t>> position) {
  // The close button must give one INPUT_QUIT, not a window close and an SDL_QUIT as well.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // Has to come before the video subsystem starts, because that is when SDL picks its driver.
  restrict_to_display_drivers();
  auto video = SdlSubsystem::start(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (!video) {
    log::error(log::Target::Platform, "cannot create window: {}", video.error().message());
    // The caller gets a fixed text; SDL's own reason is only in the log.
    return Error(WINDOW_NOT_CREATED);
  }

  Platform platform;
  platform.video = std::move(video).value();
  platform.attributes.title = std::string(title);
  platform.attributes.inner_size = {width, height};
  platform.attributes.position = position;
  platform.attributes.fullscreen = fullscreen;
  // The pointer is taken to start in the middle, 640, 360 for a 1280 x 720 window, until the first
  // cursor record corrects it.
  platform.pointer_pos = {static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f};

  on_resumed(platform);
  // on_resumed reports failure only by leaving the window empty, so that is what is tested.
  if (!platform.window) return Error(WINDOW_NOT_CREATED);
  SDL_ShowCursor(SDL_DISABLE);

  if (!fullscreen) {
    // Window managers may place and size the window a little after it appears.
    const ScreenSize wanted{width, height};
    // Asks again on each turn and drains events in between, so the window system's answers are
    // taken in. It stops as soon as the size fits; if it never does, start-up goes on with the
    // size the window has.
    for (int i = 0; i < SETTLE_TRIES; ++i) {
      request_inner_size(platform, wanted);
      SDL_Delay(SETTLE_DELAY_MS);
      drain_events(platform);
      if (window_inner_size(platform) == wanted) break;
    }
    // Drops the records gathered while settling, so the engine does not begin with a string of
    // passing resizes.
    platform.queue.clear();
  }
  return platform;
}

void on_resumed(Platform& platform) {
  // Calling this again while a window exists does nothing.
  if (platform.window) return;
  const WindowAttributes& attrs = platform.attributes;
  set_gl_attributes();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (attrs.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const int x = attrs.position ? attrs.position->first : SDL_WINDOWPOS_UNDEFINED;
  const int y = attrs.position ? attrs.position->second : SDL_WINDOWPOS_UNDEFINED;
  // No scale is known before the window exists, so the size is passed as coordinates here. The
  // minimum size is set afterwards, once the real scale can be read.
  SdlWindowPtr window(SDL_CreateWindow(attrs.title.c_str(), x, y, window_coord(attrs.inner_size.first),
                                       window_coord(attrs.inner_size.second), flags));
  if (!window) {
    log::error(log::Target::Platform, "cannot create window: {}", SDL_GetError());
    // Queued so that the next pump tells the engine to quit instead of leaving it to run without a
    // window.
    platform.queue.push_back(InputRecord::make(INPUT_QUIT));
    return;
  }
  platform.window = std::move(window);
  const PixelScale scale = window_pixel_scale(platform);
  SDL_SetWindowMinimumSize(platform.window.get(), window_coord(attrs.min_inner_size.first / scale.x),
                           window_coord(attrs.min_inner_size.second / scale.y));
  // Keys are read as physical positions; an input method would only get in the way.
  SDL_StopTextInput();
}

std::vector<InputRecord> pump_platform_events(Platform& platform) {
  drain_events(platform);
  std::vector<InputRecord> batch = std::move(platform.queue);
  // A moved-from vector has no guaranteed content; clearing it makes the queue empty for the next
  // drain.
  platform.queue.clear();

  // Done before the poll, which starts from pointer_pos. With several cursor records in one batch
  // the last one counts.
  for (const InputRecord& record : batch) {
    if (record.kind == INPUT_CURSOR) platform.pointer_pos = {record.a, record.b};
  }

  if (platform.gamepad) {
    // Without a window the poll still gets a size, 1 x 1 and not zero.
    InnerSizeF inner{1.0f, 1.0f};
    if (platform.window) {
      const auto [w, h] = window_inner_size(platform);
      inner = {static_cast<float>(w), static_cast<float>(h)};
    }
    const auto moved = platform.gamepad->poll(platform.gamepad_events, batch, platform.pointer_pos, inner);
    if (moved) {
      platform.pointer_pos = *moved;
      // While the pointer is grabbed only pointer_pos changes; the system cursor is left where it
      // is.
      if (!platform.grabbed) set_cursor_position(platform, moved->x, moved->y);
    }
  }
  // Without a gamepad layer nobody reads them; keeping them would only pile them up.
  platform.gamepad_events.clear();
  return batch;
}

void set_cursor_position(Platform& platform, float x, float y) {
  if (!platform.window) return;
  const auto [wx, wy] = warp_target(x, y, window_pixel_scale(platform));
  SDL_WarpMouseInWindow(platform.window.get(), wx, wy);
}

void set_cursor_grab(Platform& platform, bool on) {
  if (on == platform.grabbed || !platform.window) return;
  SDL_Window* window = platform.window.get();
  if (on) {
    // Relative mode is tried first, and confining the pointer to the window is the fallback. In
    // the fallback `grabbed` holds what SDL reports, so after a failure it stays false and the
    // next call tries again.
    if (SDL_SetRelativeMouseMode(SDL_TRUE) == 0) {
      platform.grabbed = true;
      return;
    }
    SDL_SetWindowMouseGrab(window, SDL_TRUE);
    platform.grabbed = SDL_GetWindowMouseGrab(window) == SDL_TRUE;
  } else {
    // Either kind of grab may be the active one, so both are released. If SDL still reports one,
    // `grabbed` stays true and a later call can try again.
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_SetWindowMouseGrab(window, SDL_FALSE);
    platform.grabbed = SDL_GetRelativeMouseMode() == SDL_TRUE || SDL_GetWindowMouseGrab(window) == SDL_TRUE;
  }
}

void set_fullscreen_borderless(Platform& platform, bool on) {
  if (!platform.window) return;
  if (SDL_SetWindowFullscreen(platform.window.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log::warn(log::Target::Platform, "cannot change full screen: {}", SDL_GetError());
  }
}

bool window_fullscreen(const Platform& platform) {
  // SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit as well, so the result is true for both
  // borderless and exclusive full screen.
  return platform.window && (SDL_GetWindowFlags(platform.window.get()) & SDL_WINDOW_FULLSCREEN) != 0;
}

ScreenSize window_inner_size(const Platform& platform) {
  if (!platform.window) return {0, 0};
  int w = 0;
  int h = 0;
  SDL_GetWindowSizeInPixels(platform.window.get(), &w, &h);
  return {static_cast<uint32_t>(std::max(w, 0)), static_cast<uint32_t>(std::max(h, 0))};
}

// Converts pixels to coordinates: 2560 pixels at a scale of 2 ask for 1280. It is only a request,
// so read window_inner_size to learn the size the window really got.
void request_inner_size(Platform& platform, ScreenSize size) {
  if (!platform.window) return;
  const PixelScale scale = window_pixel_scale(platform);
  SDL_SetWindowSize(platform.window.get(), window_coord(size.first / scale.x), window_coord(size.second / scale.y));
}

PixelScale window_pixel_scale(const Platform& platform) {
  // With no window the scale is the neutral 1, so callers can convert without a check of their
  // own.
  if (!platform.window) return {};
  int cw = 0;
  int ch = 0;
  int pw = 0;
  int ph = 0;
  SDL_GetWindowSize(platform.window.get(), &cw, &ch);
  SDL_GetWindowSizeInPixels(platform.window.get(), &pw, &ph);
  return pixel_scale(cw, ch, pw, ph);
}

// Takes ownership and replaces any earlier hook; a null pointer turns gamepad polling off.
void attach_gamepad(Platform& platform, std::unique_ptr<GamepadHook> gamepad) { platform.gamepad = std::move(gamepad); }

}  // namespace quorin
