// The sample's main menu: its background, the title panel and the six buttons.
#pragma once

#include "scenes.h"

#include <vector>

namespace quorin::sample {

// menu_back.jpg (1024 x 640, the scene area it is drawn in), menu_panel.tga (256 x 128) and the buttons menu_continue,
// menu_new, menu_options, menu_load, menu_save and menu_quit (.tga, 128 x 112, clear around their plates).
std::vector<ScenePicture> menu_pictures(const engine_data::FontFace& serif);

}  // namespace quorin::sample
