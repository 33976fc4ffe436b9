// Waits that keep the game running: frames tick and the window stays responsive until the time is
// up, the player skips, or a quit is requested.
#pragma once

namespace quorin {

struct Engine;

// One pump during a wait. Only pointer position, held-key flags, resizes and quits are taken; no
// key command runs. True when the player asked to skip: Escape, a quit, and (with CLICK_SKIP) a
// left release or Space.
bool pump_while_waiting(Engine& engine);

// qrSleep and the engine's own pauses. A skip stops and rewinds the effects channels 14 to 17.
void wait_seconds(Engine& engine, double seconds);

}  // namespace quorin
