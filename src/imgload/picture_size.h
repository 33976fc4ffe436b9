// What a picture's header claims, and the pictures that decoders hand back.
#pragma once

#include "imgload/decoded_picture.h"

#include <cstdint>
#include <limits>
#include <string>

namespace quorin {

// A picture's size as its header claims it, once the claim is known to fit the file's bytes.
struct PictureSize {
  uint32_t width = 0;
  uint32_t height = 0;
  uint64_t rgba_bytes() const { return uint64_t{width} * height * 4; }
};

inline constexpr uint32_t NO_SIDE_LIMIT = std::numeric_limits<uint32_t>::max();

// A decoded picture and, when it is not all the file meant (a JPEG damaged or cut short, the part
// it could not decode grey), the decoder's reason; empty when it decoded cleanly.
struct CheckedPicture : DecodedPicture {
  std::string warning;
};

}  // namespace quorin
