// Save slots: numbering, and saving the running game into one.
#pragma once

#include "save/save_slots.h"

#include <cstdint>
#include <string_view>

namespace quorin {

struct Engine;

// Writes the running game into the slot's file; success and failure show only in the log.
bool save_game(Engine& engine, uint32_t slot, std::string_view label);
// Replaces the running game by the slot's save; a save that does not read whole changes nothing.
bool load_game(Engine& engine, uint32_t slot);

}  // namespace quorin
