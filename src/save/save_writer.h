// Writing a save: the one-line JSON text, and the slot file.
#pragma once

#include "base/error.h"
#include "save/save_data.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace quorin {

// The compact one-line JSON text of a save. Cannot fail; every text it gives is accepted by
// parse_save_data: an infinite global is written 1e999 or -1e999, which only a global reads back
// (as that infinity), a NaN global is left out (restoring then clears it), a non-finite camera or
// volume value is written as 0.0, and text that is not UTF-8 gets U+FFFD.
std::string format_save_data(const SaveData& data);

// Shortest text that reads back to the same value in the value's own precision: 5.0, 0.1,
// 3.1415927, 1e+16, 1e-6.
std::string format_save_number(float value);
std::string format_save_number(double value);

// Writes a formatted save to `path` through a temporary file that is flushed to disk before it is
// renamed, so a failed write leaves the previous save intact. Errors: "cannot create {folder}" with
// the system's reason, or the path for a failed write (the system's reason goes to a debug line).
// Safe on any thread: it touches nothing but the file system.
Status write_save_text(const std::filesystem::path& path, std::string_view text);

inline Status write_save_file(const std::filesystem::path& path, const SaveData& data) {
  return write_save_text(path, format_save_data(data));
}

}  // namespace quorin
