// Picture bytes of a known asset kind to RGBA.
#pragma once

#include "archive/asset_kind.h"
#include "base/error.h"
#include "imgload/picture_size.h"

#include <cstdint>
#include <span>

namespace quorin {

// The size a Jpg or Tga header claims, refused with the reason when the file's bytes could never
// hold so many pixels, the picture would exceed MAX_PICTURE_BYTES or a side is above `max_side`
// (the GPU's largest texture). Reads the header only.
Result<PictureSize> probe_image(AssetKind kind, std::span<const uint8_t> bytes, uint32_t max_side = NO_SIDE_LIMIT);

// Jpg through the JPEG decoder, Tga through decode_tga; any other kind is refused, whatever the
// bytes hold. Whatever probe_image refuses is refused before decoding.
// `spare` lends its memory to the picture when it is large enough.
Result<CheckedPicture> decode_image(AssetKind kind, std::span<const uint8_t> bytes, PixelBuffer spare = {},
                                    uint32_t max_side = NO_SIDE_LIMIT);

}  // namespace quorin
