// What a load accepts, in one place: every load asks it of the file's bytes, and every save of the
// text it is about to write, so that a save is kept exactly when a load would take it back.
#pragma once

#include "base/error.h"
#include "save/save_check.h"
#include "save/save_data.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace quorin {

// Larger saves are refused; a real one is a few hundred kilobytes at most.
inline constexpr uintmax_t MAX_SAVE_FILE_BYTES = 16u << 20;

// The save these bytes hold when a load would accept them: at most MAX_SAVE_FILE_BYTES, UTF-8,
// parsed by parse_save_data and passed by check_save_data (against `world` when given). Errors: for
// an oversized or non-UTF-8 text `path` (the slot file the text is or will be), with "larger than
// 16 MiB" or "not UTF-8 at byte N" as its cause; else the reader's or the check's message.
// Touches nothing but its arguments, so any thread may ask.
Result<SaveData> accept_save_text(std::string_view text, const std::filesystem::path& path,
                                  std::optional<WorldCounts> world);

}  // namespace quorin
