// The sample's own pointers: each is drawn for the hot spot the engine places it by, so the tip or
// centre sits where a click lands.
#pragma once

#include "scenes.h"

#include <vector>

namespace quorin::sample {

inline constexpr float POINTER_HOT_SPOT = 8.0f;  // the menu, choice-list and look pointers
inline constexpr float HOVER_CENTRE = 24.0f;     // the take and walk pointers
inline constexpr float ARROW_CENTRE = 32.0f;     // the slideshow arrows

// pointer_menu.tga (an arrow whose tip is the hot spot), pointer_choice.tga (a small ring round
// it), the pointers over spots: pointer_look.tga (an arrow with a magnifying glass, its tip the hot
// spot), pointer_take.tga (an open hand) and pointer_walk.tga (two chevrons leading on), both
// centred on theirs, and arrow_left, arrow_right, arrow_up, arrow_down.tga; all 64 x 64 and clear
// around the shape.
std::vector<ScenePicture> pointer_pictures();

}  // namespace quorin::sample
