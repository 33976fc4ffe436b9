// Reading a slot file, for restoring a game and for the slot list.
#pragma once

#include "base/error.h"
#include "save/save_acceptance.h"
#include "save/save_data.h"

#include <filesystem>

namespace quorin {

struct World;

// Reads a whole save and answers as accept_save_text does; nothing is applied, so a refused file
// changes nothing. A file over MAX_SAVE_FILE_BYTES is refused unread. Errors: for a missing or
// unreadable file the path, with the reason as its cause ("not a regular file", the system's text);
// else those of accept_save_text. `world` may be null for the checks that need no world.
Result<SaveData> read_save_file(const std::filesystem::path& path, const World* world);

}  // namespace quorin
