// JPEG to RGBA through libturbojpeg. Grey pictures come out as three equal channels, CMYK ones
// converted to RGB; alpha is 255.
#pragma once

#include "base/error.h"
#include "imgload/picture_size.h"

#include <cstdint>
#include <span>

namespace quorin {

// The frame header's size, refused when the file holds far fewer bytes than so many 8 x 8 blocks
// take (a coded block needs about a quarter of a byte) or the picture would need more than
// MAX_PICTURE_BYTES. A few bytes claiming a vast picture would otherwise decode to gigabytes of grey.
Result<PictureSize> probe_jpeg(std::span<const uint8_t> bytes);

// Refused with libturbojpeg's reason when it cannot decode the picture, or for what probe_jpeg
// refuses, checked before allocating. A picture damaged or cut short after its header still comes
// back, as far as it decodes and grey beyond, with the reason in `warning`. `spare` lends its
// memory to the picture when it is large enough.
Result<CheckedPicture> decode_jpeg(std::span<const uint8_t> bytes, PixelBuffer spare = {});

}  // namespace quorin
