// Save slots and the files that hold them.
#pragma once

#include <cstdint>
#include <filesystem>

namespace quorin {

inline constexpr uint32_t NEW_GAME_SLOT = 0;
inline constexpr uint32_t FIRST_PLAYER_SLOT = 1;
inline constexpr uint32_t LAST_PLAYER_SLOT = 10;
inline constexpr uint32_t QUICKSAVE_SLOT = 11;
inline constexpr uint32_t AUTOSAVE_SLOT = 12;

// "quorin." and the slot number in three digits, in the settings folder: slot 5 is quorin.005.
std::filesystem::path save_file_path(const std::filesystem::path& settings_dir, uint32_t slot);

}  // namespace quorin
