// Save slots: saving the running game into one and loading one back.
#pragma once

#include "save/save_slots.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace quorin {

struct Engine;

// Writes the running game into the slot's file; logs "Game saved to {}" or "Could not save game: {}".
bool save_game(Engine& engine, uint32_t slot, std::string_view label);

// Reads and checks the whole slot file first: a refused file is logged ("Could not load game: {}")
// and nothing of the running game changes. Otherwise the new-game snapshot is taken when none was
// yet, `before_apply` runs (the caller's transition and channel frees), and the save is applied.
// Either way the autosave waits for a room change and AUTOSAVE_MIN_INTERVAL again.
bool load_game(Engine& engine, uint32_t slot, const std::function<void()>& before_apply = {});

// The new-game snapshot into NEW_GAME_SLOT, once a run; later calls do nothing.
void take_new_game_snapshot(Engine& engine);

}  // namespace quorin
