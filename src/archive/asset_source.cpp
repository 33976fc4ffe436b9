#include "archive/asset_source.h"

#include "archive/loose_file.h"
#include "base/file_io.h"

namespace quorin {
namespace {

// Loose files are capped by what their name says they hold.
FileKind loose_file_kind(AssetKind kind) {
  switch (kind) {
    case AssetKind::Jpg:
    case AssetKind::Tga:
      return FileKind::Picture;
    case AssetKind::Ogg:
      return FileKind::Sound;
    case AssetKind::Srt:
      return FileKind::Subtitles;
    case AssetKind::Other:
      break;
  }
  return FileKind::Any;
}

}  // namespace

Status AssetSource::mount_archive(std::string_view file_name) {
  archive_.reset();
  // The archive is a file of the game folder like any loose file, so its name is found the same way.
  const auto path =
      resolve_loose_file(game_folder_, file_name).value_or(game_folder_ / std::filesystem::path(file_name));
  auto opened = open_resource_archive(path);
  if (!opened) return std::move(opened).error();
  archive_.emplace(std::move(opened).value());
  return {};
}

AssetKind AssetSource::asset_kind(std::string_view name) const {
  if (archive_) {
    if (const ArchiveEntry* entry = archive_->find(name)) return entry->kind;
  }
  return asset_kind_from_name(name);
}

std::optional<std::vector<uint8_t>> AssetSource::read_asset(std::string_view name) const {
  if (archive_) return read_archive_entry(*archive_, name);
  auto path = resolve_loose_file(game_folder_, name);
  if (!path) return std::nullopt;
  return read_file_or_warn(*path, loose_file_kind(asset_kind_from_name(name)), log::Target::Engine);
}

}  // namespace quorin
