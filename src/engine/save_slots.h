// Save slots: numbering, and saving the running game into one.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorin {

struct Engine;

inline constexpr uint32_t QUICKSAVE_SLOT = 11;
inline constexpr uint32_t AUTOSAVE_SLOT = 12;

// Writes the running game into the slot's file; success and failure show only in the log.
void save_game(Engine& engine, uint32_t slot, std::string_view label);

}  // namespace quorin
