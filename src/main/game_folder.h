// Finding the game folder when --game is not given.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace quorin {

// The folders tried in order: the current folder, the program's folder, then the two usual
// store-library folders under the home folder. Folders that cannot be determined are left out.
std::vector<std::filesystem::path> game_folder_candidates();

// The first candidate holding a regular file (links followed) "morvaneth.qr", or else "quorin.qr".
std::optional<std::filesystem::path> find_game_folder_in(std::span<const std::filesystem::path> candidates);

std::optional<std::filesystem::path> find_game_folder();

}  // namespace quorin
