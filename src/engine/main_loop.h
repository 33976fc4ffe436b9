// The main loop: input, frame ticks and autosave until a quit is requested.
#pragma once

namespace quorin {

struct Engine;

// qrRun: returns when a quit has been requested.
void main_loop(Engine& engine);

}  // namespace quorin
