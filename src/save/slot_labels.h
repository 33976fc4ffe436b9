// The labels shown for the slots on the load and save pages.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quorin {

struct World;

// The label a save was written with (possibly empty), or none when the file would not load:
// missing, unreadable, not UTF-8, refused by the reader or by the checks. Reads the whole file
// every time and logs nothing. Pass the world so that a slot lists exactly when it loads.
std::optional<std::string> read_save_label(const std::filesystem::path& path, const World* world = nullptr);

}  // namespace quorin
