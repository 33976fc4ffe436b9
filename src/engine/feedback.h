// Feedback lines for the player and their history.
#pragma once

#include <string_view>

namespace quorin {

struct Engine;

void show_feedback(Engine& engine, std::string_view text);

}  // namespace quorin
