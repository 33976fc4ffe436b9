// The engine's own TGA reader: types 2 (true-colour), 10 (RLE true-colour) and 11 (RLE grey) at
// 8, 24 or 32 bits per pixel.
//
// Two departures from the TGA format are kept because the game's files were made for them: pixel
// data always starts at byte 18 (an ID field or colour map is not skipped), and the origin bit is
// ignored, so rows come out in stored order.
#pragma once

#include "imgload/decoded_picture.h"

#include <cstdint>
#include <optional>
#include <span>

namespace quorin {

// None for anything it cannot decode fully: other types or depths, a zero size, missing pixel data,
// or a size no input of this length could fill.
// `spare` lends its memory to the picture when it is large enough.
std::optional<DecodedPicture> decode_tga(std::span<const uint8_t> bytes, PixelBuffer spare = {});

// The same with the packet walk that processors without AVX2 take, for comparing the two.
std::optional<DecodedPicture> decode_tga_portable(std::span<const uint8_t> bytes);

}  // namespace quorin
