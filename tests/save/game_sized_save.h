// A save the size of a whole game, for the speed benchmark and the format's byte-for-byte check.
#pragma once

#include "save/save_data.h"

namespace quorin::testing {

// 60 rooms, 600 nodes, 300 zooms, 2,000 spots, 60 items, 400 globals and a long journal: about
// 180 KB of text. The same every time.
SaveData game_sized_save();

}  // namespace quorin::testing
