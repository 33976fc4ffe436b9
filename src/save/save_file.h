// Reading a slot file, for restoring a game and for the slot list.
#pragma once

#include "base/error.h"
#include "save/save_data.h"

#include <cstdint>
#include <filesystem>

namespace quorin {

struct World;

// Larger files are refused unread; a real save is a few hundred kilobytes at most.
inline constexpr uintmax_t MAX_SAVE_FILE_BYTES = 16u << 20;

// Reads, parses and checks a whole save; nothing is applied, so a refused file changes nothing.
// Errors: for a missing, unreadable, oversized or non-UTF-8 file the path, with the reason as its
// cause ("larger than 16 MiB", "not a regular file", "not UTF-8 at byte N", the system's text);
// else the reader's or the check's message. `world` may be null for the checks that need no world.
Result<SaveData> read_save_file(const std::filesystem::path& path, const World* world);

}  // namespace quorin
