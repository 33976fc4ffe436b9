// A one-shot sound on a channel of its own (footsteps, zoom sounds, voices).
#pragma once

#include <cstdint>
#include <string_view>

namespace quorin {

struct Engine;

// Frees the channel, then, for a non-empty name, loads the file from the game's assets into it and
// plays it once. A missing file leaves the channel empty (the channel operations report it).
void play_on_channel(Engine& engine, uint32_t channel, std::string_view name);

}  // namespace quorin
