// The main loop: input, frame ticks and the autosave rule until a quit is requested.
#pragma once

namespace quorin {

struct Engine;

// qrRun: returns when a quit has been requested. Every call repeats the set-up (the cursor, the
// first view, "Entering main loop...", --exec).
void main_loop(Engine& engine);

}  // namespace quorin
