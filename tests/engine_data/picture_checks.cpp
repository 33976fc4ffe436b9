/*
 * Finds an archive entry, reads its bytes and decodes them by the entry's stored kind, giving an
 * empty optional as soon as one step fails.
 */
#include "picture_checks.h"

#include "imgload/decode_image.h"

#include <utility>

namespace quorin::test {

std::optional<DecodedPicture> load_picture(const ResourceArchive& archive, std::string_view name) {
  const ArchiveEntry* entry = archive.find(name);
  if (!entry) return std::nullopt;
  auto bytes = read_archive_entry(archive, name);
  if (!bytes) return std::nullopt;
  auto picture = decode_image(entry->kind, *bytes);
  if (!picture) return std::nullopt;
  return std::move(picture).value();
}

}  // namespace quorin::test
