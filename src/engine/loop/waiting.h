// Waits that keep the game running: frames tick and the window stays responsive until the time is
// up, the player skips, or a quit is requested.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorin {

struct Engine;

// One pump during a wait. Only pointer position, held-key flags, resizes and quits are taken; no
// key command runs. True when the player asked to skip: Escape, a quit, and (with CLICK_SKIP) a
// left release or Space.
bool pump_while_waiting(Engine& engine);

// While the channel plays, frames tick until it ends, a quit, or a skip; a skip stops and empties
// the channel, a natural end leaves the sound loaded.
void wait_for_channel(Engine& engine, uint32_t channel);

// qrFXPlayEx: play_effect, then with `wait` wait_for_channel.
void play_effect_waiting(Engine& engine, uint32_t channel, std::string_view file, bool wait, bool loop);

// qrSleep and the engine's own pauses. A skip stops and rewinds the effects channels 14 to 17.
void wait_seconds(Engine& engine, double seconds);

}  // namespace quorin
