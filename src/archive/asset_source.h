// The engine's single access point for asset bytes: the game folder plus at most one mounted
// archive. With an archive mounted only the archive is read; without one, loose files are.
#pragma once

#include "archive/asset_kind.h"
#include "archive/resource_archive.h"
#include "base/error.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace quorin {

class AssetSource {
 public:
  explicit AssetSource(std::filesystem::path game_folder) : game_folder_(std::move(game_folder)) {}

  const std::filesystem::path& game_folder() const { return game_folder_; }
  const ResourceArchive* mounted() const { return archive_ ? &*archive_ : nullptr; }

  // Closes the mounted archive, then opens `file_name` in the game folder (an absolute name stands
  // for itself; found as loose files are). On failure none stays mounted and the error of the
  // opening is returned.
  Status mount_archive(std::string_view file_name);
  void unmount() { archive_.reset(); }

  // The mounted archive's entry kind for the name, else the kind its text implies.
  AssetKind asset_kind(std::string_view name) const;

  // From the mounted archive only, by exact name; else the whole loose file (see loose_file.h),
  // which must be a regular file within the size cap of its kind (a refusal is logged).
  std::optional<std::vector<uint8_t>> read_asset(std::string_view name) const;

 private:
  std::filesystem::path game_folder_;
  std::optional<ResourceArchive> archive_;
};

}  // namespace quorin
