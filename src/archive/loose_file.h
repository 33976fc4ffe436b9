// Finding a loose game file by a name written for a case-insensitive file system with `\`
// separators, as the game's scripts write them.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace quorin {

// The path of `name` under `folder` (an absolute name stands for itself), `\` read as a separator.
// When that path does not exist, each component of the name is matched without regard to ASCII
// case; none when a component has no match.
std::optional<std::filesystem::path> resolve_loose_file(const std::filesystem::path& folder, std::string_view name);

}  // namespace quorin
