// Whole-file reads and crash-safe writes.
#pragma once

#include "base/error.h"

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace quorin {

// Reads a whole file. Errors read "read {path}" caused by the OS error.
Result<std::vector<uint8_t>> read_file(const std::filesystem::path& path);

// Creates the parent folders, writes the bytes to a temporary file in the same folder, flushes it
// to disk and renames it over `path`: a crash or a full disk never leaves a half-written file, and
// the previous file stays intact on any failure.
Status write_file_atomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace quorin
