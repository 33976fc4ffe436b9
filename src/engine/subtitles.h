// Subtitle files and the cues they hold.
#pragma once

#include <string_view>

namespace quorin {

struct Engine;

void load_subtitles(Engine& engine, std::string_view name);

}  // namespace quorin
