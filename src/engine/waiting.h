// Waits that keep the game running: input is pumped and frames tick until the time is up.
#pragma once

namespace quorin {

struct Engine;

// qrSleep and the engine's own pauses. Ends early on a quit request.
void wait_seconds(Engine& engine, double seconds);

}  // namespace quorin
