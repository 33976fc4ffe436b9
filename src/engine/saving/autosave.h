// The autosave rule, applied by the main loop after every frame tick.
#pragma once

#include <chrono>

namespace quorin {

struct Engine;

inline constexpr std::chrono::seconds AUTOSAVE_MIN_INTERVAL{20};

// While the player stands in the node view of a room other than the one last saved (or recorded
// after a load), and at least AUTOSAVE_MIN_INTERVAL has passed since the last autosave or load,
// saves into AUTOSAVE_SLOT. The first room after a load is only recorded.
void apply_autosave_rule(Engine& engine);

}  // namespace quorin
