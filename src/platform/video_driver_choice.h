// Which SDL video drivers the window shell may use.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quorin {

// The drivers that show a window, comma-separated in SDL's order of preference: SDL's offscreen and
// dummy drivers (and dummy's evdev variant) would start an invisible game, so they are left out.
std::string display_video_drivers(std::span<const std::string_view> available);

// Unless SDL_VIDEODRIVER (or its hint) already names drivers, restricts SDL to the drivers that show
// a window, so that start-up without a display fails instead of running unseen.
void restrict_to_display_drivers();

}  // namespace quorin
