// JPEG to RGBA through libturbojpeg. Grey pictures come out as three equal channels; alpha is 255.
#pragma once

#include "imgload/decoded_picture.h"

#include <cstdint>
#include <optional>
#include <span>

namespace quorin {

// None when the decoder fails (CMYK included) or the picture would need more than
// MAX_PICTURE_BYTES, which is checked from the header before allocating.
// `spare` lends its memory to the picture when it is large enough.
std::optional<DecodedPicture> decode_jpeg(std::span<const uint8_t> bytes, PixelBuffer spare = {});

}  // namespace quorin
