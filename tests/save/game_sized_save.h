// A save the size of a whole game, for the speed benchmark and the format's byte-for-byte check.
#pragma once

#include "save/save_data.h"
#include "world/world.h"

namespace quorin::testing {

// 60 rooms, 600 nodes, 300 zooms, 2,000 spots, 60 items, 400 globals and a long journal: about
// 180 KB of text. The same every time.
SaveData game_sized_save();

// Gives the world as many rooms, nodes, zooms, spots and items as the save holds, then its state.
void fit_world_to_save(World& world, const SaveData& save);

}  // namespace quorin::testing
