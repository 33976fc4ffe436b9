#include "platform/video_driver_choice.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <vector>

namespace quorin {

std::string display_video_drivers(std::span<const std::string_view> available) {
  constexpr std::array<std::string_view, 3> HEADLESS = {"offscreen", "dummy", "evdev"};
  std::string list;
  for (std::string_view driver : available) {
    if (std::find(HEADLESS.begin(), HEADLESS.end(), driver) != HEADLESS.end()) continue;
    if (!list.empty()) list += ',';
    list += driver;
  }
  return list;
}

void restrict_to_display_drivers() {
  const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (named != nullptr && *named != '\0') return;
  std::vector<std::string_view> available;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) available.emplace_back(SDL_GetVideoDriver(i));
  const std::string list = display_video_drivers(available);
  // An empty hint would let SDL try every driver again; a name no driver has fails cleanly instead.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, list.empty() ? "none" : list.c_str());
}

}  // namespace quorin
