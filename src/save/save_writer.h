// Writing a save: the one-line JSON text, and the slot file.
#pragma once

#include "base/error.h"
#include "save/save_data.h"

#include <filesystem>
#include <string>

namespace quorin {

// The compact one-line JSON text of a save. Cannot fail; every text it gives is accepted by
// parse_save_data: a non-finite global is left out (restoring then clears it), a non-finite
// camera or volume value is written as 0.0, and text that is not UTF-8 gets U+FFFD.
std::string format_save_data(const SaveData& data);

// Shortest text that reads back to the same value in the value's own precision: 5.0, 0.1,
// 3.1415927, 1e+16, 1e-6.
std::string format_save_number(float value);
std::string format_save_number(double value);

// Writes the text to `path` through a temporary file, so a failed write leaves the previous
// save intact. The error message is the path.
Status write_save_file(const std::filesystem::path& path, const SaveData& data);

}  // namespace quorin
