// Settings files named by the script.
#pragma once

#include <string_view>

namespace quorin {

struct Engine;

void load_settings_from(Engine& engine, std::string_view name);

}  // namespace quorin
