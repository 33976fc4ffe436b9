// The main loop: input, frame ticks and autosave until a quit is requested.
#pragma once

#include <chrono>

namespace quorin {

struct Engine;

inline constexpr std::chrono::seconds AUTOSAVE_MIN_INTERVAL{20};

// qrRun: returns when a quit has been requested. Every call repeats the set-up (the cursor, the
// first view, "Entering main loop...", --exec).
void main_loop(Engine& engine);

// After every frame tick: while the player stands in the node view of a room other than the one
// last saved (or recorded after a load), and at least AUTOSAVE_MIN_INTERVAL has passed since the
// last autosave or load, saves into AUTOSAVE_SLOT. The first room after a load is only recorded.
void apply_autosave_rule(Engine& engine);

}  // namespace quorin
