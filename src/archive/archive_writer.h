// Builds "QUorin resource file" archives: used by the qrpack tool, the tests and the sample game.
#pragma once

#include "base/error.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorin {

struct ArchiveInput {
  std::string name;   // at most 80 bytes, no NUL
  uint32_t type = 0;  // 1 JPEG, 2 TGA, 3 Ogg, 4 subtitle, anything else other
  std::vector<uint8_t> bytes;
};

// The entry type a file name's extension implies, without regard to case: .jpg/.jpeg 1, .tga 2,
// .ogg 3, .srt 4, anything else 0.
uint32_t archive_type_for_name(std::string_view name);

// The whole archive: header, directory in input order, then each entry's bytes. Fails when a name
// does not fit or the data would pass the 4 GiB that 32-bit offsets can address.
Result<std::vector<uint8_t>> build_archive(std::span<const ArchiveInput> inputs);

}  // namespace quorin
