// Save slots: saving the running game into one and loading one back.
#pragma once

#include "save/save_slots.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace quorin {

struct Engine;

// Gathers and formats the running game now, then hands the text to the save worker, so no frame
// waits on the disk; the worker writes it only when a load would accept it, and logs "Game saved to
// {}" or "Could not save game: {}" once it is done. With `announce`, report_finished_saves then
// shows "Game saved" or "Could not save the game" (a gathering failure shows it at once). Answers
// whether the text was queued.
bool save_game(Engine& engine, uint32_t slot, std::string_view label, bool announce = false);

// Takes what the save worker finished since the last call: the feedback lines asked for, and the
// end of the new-game snapshot's pending flag once that is on disk. Called once a frame.
void report_finished_saves(Engine& engine);

// Waits for every save asked for to reach the disk (or fail), then reports them. Answers whether
// all of them were written. Everything that reads the slots calls it first.
bool settle_saves(Engine& engine);

// Reads and checks the whole slot file first: a refused file is logged ("Could not load game: {}")
// and nothing of the running game changes. Otherwise the new-game snapshot is taken when none was
// yet, `before_apply` runs (the caller's transition and channel frees), and the save is applied.
// Either way the autosave waits for a room change and AUTOSAVE_MIN_INTERVAL again.
bool load_game(Engine& engine, uint32_t slot, const std::function<void()>& before_apply = {});

// The new-game snapshot into NEW_GAME_SLOT while none is on disk yet this run; answers whether one
// was queued now. A failed write is remembered in `new_game_snapshot_lost` and never tried again:
// a later try would record a game already played. Loading the snapshot enters no room.
bool take_new_game_snapshot(Engine& engine);

}  // namespace quorin
