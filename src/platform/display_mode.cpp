#include "platform/display_mode.h"

#include "base/log.h"

#include <algorithm>

namespace quorin {
namespace {

constexpr uint8_t DISPLAY_WINDOW = 0;
constexpr uint8_t DISPLAY_FULLSCREEN = 1;
constexpr ScreenSize DEFAULT_WINDOW_SIZE{1280, 720};

uint32_t non_negative(int value) { return static_cast<uint32_t>(std::max(value, 0)); }

VideoMode to_video_mode(const SDL_DisplayMode& mode) {
  return VideoMode{non_negative(mode.w), non_negative(mode.h), static_cast<uint16_t>(SDL_BITSPERPIXEL(mode.format)),
                   non_negative(mode.refresh_rate) * 1000u};
}

std::vector<SDL_DisplayMode> sdl_display_modes(int display) {
  std::vector<SDL_DisplayMode> modes;
  const int count = SDL_GetNumDisplayModes(display);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode{};
    if (SDL_GetDisplayMode(display, i, &mode) == 0) modes.push_back(mode);
  }
  return modes;
}

std::vector<VideoMode> to_video_modes(const std::vector<SDL_DisplayMode>& sdl_modes) {
  std::vector<VideoMode> modes;
  modes.reserve(sdl_modes.size());
  for (const SDL_DisplayMode& mode : sdl_modes) modes.push_back(to_video_mode(mode));
  return modes;
}

// Exclusive full screen in the best mode of `size`; false when the monitor has none.
bool enter_exclusive(SDL_Window* window, int display, ScreenSize size) {
  const std::vector<SDL_DisplayMode> sdl_modes = sdl_display_modes(display);
  const auto chosen = choose_video_mode(to_video_modes(sdl_modes), size);
  if (!chosen) return false;
  if (SDL_SetWindowDisplayMode(window, &sdl_modes[*chosen]) != 0) {
    log::warn(log::Target::Platform, "cannot set video mode {}x{}: {}", size.first, size.second, SDL_GetError());
    return false;
  }
  if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0) {
    log::warn(log::Target::Platform, "cannot change full screen: {}", SDL_GetError());
  }
  return true;
}

}  // namespace

ScreenSize windowed_size(uint32_t width, uint32_t height) {
  if (width == 0 && height == 0) return DEFAULT_WINDOW_SIZE;
  return {width, height};
}

std::vector<VideoMode> read_video_modes(int display) { return to_video_modes(sdl_display_modes(display)); }

void apply_display_mode(Platform& platform, uint8_t mode, uint32_t width, uint32_t height) {
  SDL_Window* window = platform.window.get();
  if (!window) return;

  if (mode == DISPLAY_WINDOW) {
    set_fullscreen_borderless(platform, false);
    request_inner_size(platform, windowed_size(width, height));
    return;
  }

  bool exclusive = false;
  if (mode != DISPLAY_FULLSCREEN) {
    const int display = SDL_GetWindowDisplayIndex(window);
    ScreenSize target{width, height};
    SDL_Rect bounds{};
    // An unreadable monitor is treated like a size it has no mode for.
    const bool known = display >= 0 && (target != ScreenSize{0, 0} || SDL_GetDisplayBounds(display, &bounds) == 0);
    if (target == ScreenSize{0, 0}) target = {non_negative(bounds.w), non_negative(bounds.h)};
    exclusive = known && enter_exclusive(window, display, target);
  }
  if (!exclusive) set_fullscreen_borderless(platform, true);
}

std::vector<ScreenSize> list_resolutions(const Platform& platform) {
  if (!platform.window) return {};
  const int display = SDL_GetWindowDisplayIndex(platform.window.get());
  if (display < 0) return {};
  return selectable_resolutions(collect_mode_sizes(read_video_modes(display)));
}

}  // namespace quorin
