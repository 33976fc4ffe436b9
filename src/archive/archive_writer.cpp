/*
 * Packs named byte blocks into one in-memory archive in the layout that open_resource_archive
 * reads back. A first pass checks the names and adds up the size, so the buffer is allocated once
 * and a second pass can fill the directory and the data side by side.
 */
#include "archive/archive_writer.h"

#include "archive/resource_archive.h"
#include "base/unicode.h"

#include <algorithm>
#include <cstring>

namespace quorin {
namespace {

void store_u32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

uint32_t archive_type_for_name(std::string_view name) {
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return 0;
  const std::string ext = ascii_lower(name.substr(dot));
  if (ext == ".jpg" || ext == ".jpeg") return 1;
  if (ext == ".tga") return 2;
  if (ext == ".ogg") return 3;
  if (ext == ".srt") return 4;
  return 0;
}

Result<std::vector<uint8_t>> build_archive(std::span<const ArchiveInput> inputs) {
  // Where the first entry's bytes go, just past the directory: with two inputs, 260 + 2 * 92 =
  // 444.
  uint64_t offset = ARCHIVE_HEADER_SIZE + ARCHIVE_ENTRY_SIZE * inputs.size();
  uint64_t total = offset;
  for (const auto& in : inputs) {
    // A name of exactly 80 bytes fills its field and has no NUL after it; the reader then takes
    // the whole field.
    if (in.name.empty() || in.name.size() > ARCHIVE_NAME_SIZE || in.name.find('\0') != std::string::npos) {
      return Error("entry name '" + in.name + "' must be 1 to 80 bytes without NUL");
    }
    total += in.bytes.size();
  }
  if (total > UINT32_MAX) return Error("archive would exceed 4 GiB");

  // The zero fill pads the gap between the magic and byte 256, and ends names shorter than 80
  // bytes.
  std::vector<uint8_t> out(total, 0);
  std::memcpy(out.data(), ARCHIVE_MAGIC.data(), ARCHIVE_MAGIC.size());
  store_u32(out.data() + 256, static_cast<uint32_t>(inputs.size()));
  uint8_t* dir = out.data() + ARCHIVE_HEADER_SIZE;
  for (const auto& in : inputs) {
    std::memcpy(dir, in.name.data(), in.name.size());
    store_u32(dir + 80, in.type);
    store_u32(dir + 84, static_cast<uint32_t>(offset));
    store_u32(dir + 88, static_cast<uint32_t>(in.bytes.size()));
    std::copy(in.bytes.begin(), in.bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(offset));
    offset += in.bytes.size();
    dir += ARCHIVE_ENTRY_SIZE;
  }
  return out;
}

}  // namespace quorin
