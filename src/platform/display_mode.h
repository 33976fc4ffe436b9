// Window, borderless full screen or an exclusive video mode, on the monitor that holds the window.
#pragma once

#include "options/port_options.h"
#include "platform/platform.h"
#include "platform/video_modes.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quorin {

// Puts a display mode into effect: 0 a window of width x height (1280 x 720 for 0 x 0), 1 borderless
// full screen, any other value exclusive full screen in the best video mode of width x height (the
// monitor's own size for 0 x 0), or borderless when the monitor has no such mode.
void apply_display_mode(Platform& platform, uint8_t mode, uint32_t width, uint32_t height);

// The screen sizes the options page offers for the monitor that holds the window.
std::vector<ScreenSize> list_resolutions(const Platform& platform);

// The monitor's screen sizes as one visit of the options pages saw them: empty until RESOLUTION
// first steps, since each read is a mode query to the video driver.
using ResolutionCache = std::optional<std::vector<ScreenSize>>;

// Steps one port option on the options pages; RESOLUTION cycles through list_resolutions, read
// into `cache` when it is still empty.
void cycle_port_option(const Platform& platform, ResolutionCache& cache, PortOptions& po, int item, int step);

// The video modes of SDL display `display`, in the order SDL reports them; empty when unreadable.
std::vector<VideoMode> read_video_modes(int display);

// The largest window side start-up accepts from a stored RESOLUTION: no display mode is larger, and
// the renderer's frame target is a texture of the window's size, which GL drivers cap about here.
inline constexpr uint32_t MAX_WINDOW_SIDE = 16384;

// A stored RESOLUTION as start-up can use it: one with a side above MAX_WINDOW_SIDE would make every
// start fail, so it becomes 0 x 0 (the desktop size, valid in every display mode) with a warning.
ScreenSize usable_resolution(ScreenSize stored);

// The windowed size for a RESOLUTION value.
ScreenSize windowed_size(uint32_t width, uint32_t height);

}  // namespace quorin
