// The engine's own TGA reader: types 2 (true-colour), 10 (RLE true-colour) and 11 (RLE grey) at
// 8, 24 or 32 bits per pixel.
//
// Two departures from the TGA format are kept because the game's files were made for them: pixel
// data always starts at byte 18 (an ID field or colour map is not skipped), and the origin bit is
// ignored, so rows come out in stored order.
#pragma once

#include "base/error.h"
#include "imgload/picture_size.h"

#include <cstdint>
#include <span>

namespace quorin {

// The header's size, refused with the reason for other types or depths, a zero size, or a size no
// input of this length could fill.
Result<PictureSize> probe_tga(std::span<const uint8_t> bytes);

// Refused with the reason for anything it cannot decode fully: whatever probe_tga refuses, and
// pixel data that ends early. `spare` lends its memory to the picture when it is large enough.
Result<CheckedPicture> decode_tga(std::span<const uint8_t> bytes, PixelBuffer spare = {});

// The same with the packet walk that processors without AVX2 take, for comparing the two.
Result<CheckedPicture> decode_tga_portable(std::span<const uint8_t> bytes);

}  // namespace quorin
