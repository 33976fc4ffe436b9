/*
 * Lists likely folders and picks the first that holds one of two known files, so a match in the
 * current folder wins over an installed copy.
 */
#include "main/game_folder.h"

#include <cstdlib>

namespace quorin {
namespace {

// With the error_code overload a missing or unreadable folder counts as "not here" instead of
// throwing.
bool holds_regular_file(const std::filesystem::path& folder, const char* name) {
  std::error_code ec;
  return std::filesystem::is_regular_file(folder / name, ec);
}

}  // namespace

std::vector<std::filesystem::path> game_folder_candidates() {
  std::vector<std::filesystem::path> candidates;
  std::error_code ec;
  if (auto cwd = std::filesystem::current_path(ec); !ec) candidates.push_back(std::move(cwd));
  // On Linux this link names the running program's file.
  if (auto exe = std::filesystem::read_symlink("/proc/self/exe", ec); !ec && exe.has_parent_path()) {
    candidates.push_back(exe.parent_path());
  }
  // A relative or empty HOME would make paths that depend on the current folder.
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    const std::filesystem::path h(home);
    candidates.push_back(h / ".local/share/Steam/steamapps/common/Morvaneth");
    candidates.push_back(h / ".steam/steam/steamapps/common/Morvaneth");
  }
  return candidates;
}

std::optional<std::filesystem::path> find_game_folder_in(std::span<const std::filesystem::path> candidates) {
  for (const auto& folder : candidates) {
    // Both names are tried before the next folder, so "quorin.qr" in an earlier folder beats
    // "morvaneth.qr" in a later one.
    if (holds_regular_file(folder, "morvaneth.qr") || holds_regular_file(folder, "quorin.qr")) return folder;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> find_game_folder() {
  const auto candidates = game_folder_candidates();
  return find_game_folder_in(candidates);
}

}  // namespace quorin
