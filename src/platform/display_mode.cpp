/*
 * Switches the window between windowed, borderless and exclusive full screen, and supplies the
 * screen sizes to choose from. SDL's modes are read for the monitor that holds the window and
 * converted to VideoMode, the form in which choose_video_mode and the resolution list take them.
 * apply_display_mode tries an exclusive mode first where one is asked for and falls back to
 * borderless when enter_exclusive returns false.
 */
#include "platform/display_mode.h"

#include "base/log.h"

#include <algorithm>

namespace quorin {
namespace {

constexpr ScreenSize DEFAULT_WINDOW_SIZE{1280, 720};

// Without the clamp a negative value would wrap: -1 would become 4294967295.
uint32_t non_negative(int value) { return static_cast<uint32_t>(std::max(value, 0)); }

// SDL gives the refresh rate in whole hertz; here it is kept in thousandths, so 60 becomes 60000.
VideoMode to_video_mode(const SDL_DisplayMode& mode) {
  return VideoMode{non_negative(mode.w), non_negative(mode.h), static_cast<uint16_t>(SDL_BITSPERPIXEL(mode.format)),
                   non_negative(mode.refresh_rate) * 1000u};
}

// SDL returns a negative count on error, which skips the loop and gives an empty list. A mode that
// cannot be read is left out, so a position in this list need not be SDL's own mode index.
std::vector<SDL_DisplayMode> sdl_display_modes(int display) {
  std::vector<SDL_DisplayMode> modes;
  const int count = SDL_GetNumDisplayModes(display);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode{};
    if (SDL_GetDisplayMode(display, i, &mode) == 0) modes.push_back(mode);
  }
  return modes;
}

// Keeps order and length, so an index into the result also fits the SDL list it came from;
// enter_exclusive relies on this.
std::vector<VideoMode> to_video_modes(const std::vector<SDL_DisplayMode>& sdl_modes) {
  std::vector<VideoMode> modes;
  modes.reserve(sdl_modes.size());
  for (const SDL_DisplayMode& mode : sdl_modes) modes.push_back(to_video_mode(mode));
  return modes;
}

// Exclusive full screen in the best mode of width x height, or of the monitor's own size for 0 x 0.
// False when the monitor has no such mode; an unreadable monitor counts as one without it.
bool enter_exclusive(SDL_Window* window, uint32_t width, uint32_t height) {
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display < 0) return false;
  ScreenSize target{width, height};
  if (width == 0 && height == 0) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(display, &bounds) != 0) return false;
    target = {non_negative(bounds.w), non_negative(bounds.h)};
  }
  const std::vector<SDL_DisplayMode> sdl_modes = sdl_display_modes(display);
  const auto chosen = choose_video_mode(to_video_modes(sdl_modes), target);
  if (!chosen) return false;
  // The mode has to be set before the switch below, because SDL_WINDOW_FULLSCREEN takes the mode
  // stored on the window.
  if (SDL_SetWindowDisplayMode(window, &sdl_modes[*chosen]) != 0) {
    log::warn(log::Target::Platform, "cannot set video mode {}x{}: {}", target.first, target.second, SDL_GetError());
    return false;
  }
  if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0) {
    log::warn(log::Target::Platform, "cannot change full screen: {}", SDL_GetError());
  }
  // True even after a refused switch, which is only logged; the caller goes on to borderless only
  // on false.
  return true;
}

}  // namespace

ScreenSize usable_resolution(ScreenSize stored) {
  // A side of exactly MAX_WINDOW_SIDE is kept. One side above it discards both, so 20000 x 1080
  // becomes 0 x 0 and not 16384 x 1080.
  if (stored.first <= MAX_WINDOW_SIDE && stored.second <= MAX_WINDOW_SIDE) return stored;
  log::warn(log::Target::Platform, "RESOLUTION {}x{} exceeds the largest window side {}; using the desktop size 0x0",
            stored.first, stored.second, MAX_WINDOW_SIDE);
  return {0, 0};
}

ScreenSize windowed_size(uint32_t width, uint32_t height) {
  // Only 0 x 0 stands for the default; a single zero side is passed on, and request_inner_size
  // raises it to 1.
  if (width == 0 && height == 0) return DEFAULT_WINDOW_SIZE;
  return {width, height};
}

std::vector<VideoMode> read_video_modes(int display) { return to_video_modes(sdl_display_modes(display)); }

void apply_display_mode(Platform& platform, uint8_t mode, uint32_t width, uint32_t height) {
  SDL_Window* window = platform.window.get();
  if (!window) return;

  if (mode == DISPLAY_WINDOW) {
    // Full screen is left first, so that the size request applies to the ordinary window.
    set_fullscreen_borderless(platform, false);
    request_inner_size(platform, windowed_size(width, height));
    return;
  }

  if (mode == DISPLAY_FULLSCREEN || !enter_exclusive(window, width, height)) set_fullscreen_borderless(platform, true);
}

std::vector<ScreenSize> list_resolutions(const Platform& platform) {
  if (!platform.window) return {};
  const int display = SDL_GetWindowDisplayIndex(platform.window.get());
  if (display < 0) return {};
  return selectable_resolutions(collect_mode_sizes(read_video_modes(display)));
}

void cycle_port_option(const Platform& platform, ResolutionCache& cache, PortOptions& po, int item, int step) {
  if (item != static_cast<int>(OptionItem::RESOLUTION)) {
    cycle_option(po, item, step, {});
    return;
  }
  // An empty list still fills the cache, so an unreadable monitor is not queried again on the next
  // step. The other options never reach this point and cost no query.
  if (!cache) cache = list_resolutions(platform);
  cycle_option(po, item, step, *cache);
}

}  // namespace quorin
