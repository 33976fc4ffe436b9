// A small but complete save for the tests: every list non-empty, every record present.
#pragma once

#include "save/save_data.h"
#include "world/world.h"

#include <string>

namespace quorin::testing {

// Matches sample_world(): 3 rooms, 4 nodes, 3 zooms, 3 spots, 3 items (placeholders included).
SaveData sample_save();
World sample_world();

// Values the writer must mend: non-finite numbers, text that is not UTF-8, control characters.
SaveData odd_values_save();

}  // namespace quorin::testing
