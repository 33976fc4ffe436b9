// Picture bytes of a known asset kind to RGBA.
#pragma once

#include "archive/asset_kind.h"
#include "imgload/decoded_picture.h"

#include <cstdint>
#include <optional>
#include <span>

namespace quorin {

// Jpg through the JPEG decoder, Tga through decode_tga; any other kind gives none, whatever the
// bytes hold. `spare` lends its memory to the picture when it is large enough.
std::optional<DecodedPicture> decode_image(AssetKind kind, std::span<const uint8_t> bytes, PixelBuffer spare = {});

}  // namespace quorin
