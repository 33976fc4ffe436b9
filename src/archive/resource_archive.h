// Reader of "QUorin resource file" archives: a 260-byte header (magic, entry count at byte 256),
// then 92-byte directory entries {name[80], type, offset, size}, all little-endian.
#pragma once

#include "archive/asset_kind.h"
#include "base/error.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorin {

inline constexpr std::string_view ARCHIVE_MAGIC = "QUorin resource file";
inline constexpr uint64_t ARCHIVE_HEADER_SIZE = 260;
inline constexpr uint64_t ARCHIVE_ENTRY_SIZE = 92;
inline constexpr uint64_t ARCHIVE_NAME_SIZE = 80;

struct ArchiveEntry {
  uint64_t offset = 0;
  uint64_t size = 0;
  AssetKind kind = AssetKind::Other;
};

// Lets the index be searched with a string_view, so a lookup never allocates.
struct ArchiveNameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

using ArchiveIndex = std::unordered_map<std::string, ArchiveEntry, ArchiveNameHash, std::equal_to<>>;

// One open archive. Move-only: it owns the open file, closed when the archive goes.
class ResourceArchive {
 public:
  ResourceArchive(ResourceArchive&& other) noexcept;
  ResourceArchive& operator=(ResourceArchive&& other) noexcept;
  ResourceArchive(const ResourceArchive&) = delete;
  ResourceArchive& operator=(const ResourceArchive&) = delete;
  ~ResourceArchive();

  const std::filesystem::path& path() const { return path_; }
  const ArchiveIndex& index() const { return index_; }
  const ArchiveEntry* find(std::string_view name) const;

 private:
  friend Result<ResourceArchive> open_resource_archive(const std::filesystem::path& path);
  friend std::optional<std::vector<uint8_t>> read_archive_entry(const ResourceArchive& archive, std::string_view name);
  ResourceArchive(std::filesystem::path path, int fd, uint64_t file_size, ArchiveIndex index);

  std::filesystem::path path_;
  int fd_ = -1;
  uint64_t file_size_ = 0;
  ArchiveIndex index_;
};

// Errors: "open {path}" caused by the OS error; "read {path}" when the header or the directory is
// not all there (a count that cannot fit in the file is refused before anything is allocated);
// "{path} is not a QUorin resource file". A later entry replaces an earlier one of the same name.
Result<ResourceArchive> open_resource_archive(const std::filesystem::path& path);

// The entry's bytes by exact name, or none when the name is missing or the bytes are not all in
// the file.
std::optional<std::vector<uint8_t>> read_archive_entry(const ResourceArchive& archive, std::string_view name);

// "open {path}" caused by the OS error `errnum`.
Error open_error_context(const std::filesystem::path& path, int errnum);

// Decodes a directory name: the bytes before the first NUL as UTF-8, each invalid sequence
// replaced by U+FFFD.
std::string decode_archive_name(std::string_view raw);

}  // namespace quorin
