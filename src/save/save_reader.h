// Reading a save text: strict, typed, and never throwing.
#pragma once

#include "base/error.h"
#include "save/save_data.h"

#include <string_view>

namespace quorin {

// Reads one SaveData from JSON text. Each record may be an object (keys in any order, unknown
// keys skipped, duplicates and missing members refused) or an array of its members in order.
// Stops at the first fault; the message names the fault and ends with "at line L column C".
Result<SaveData> parse_save_data(std::string_view text);

}  // namespace quorin
