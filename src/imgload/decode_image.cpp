#include "imgload/decode_image.h"

#include "imgload/jpeg_decoder.h"
#include "imgload/tga_decoder.h"

namespace quorin {

std::optional<DecodedPicture> decode_image(AssetKind kind, std::span<const uint8_t> bytes, PixelBuffer spare) {
  switch (kind) {
    case AssetKind::Jpg:
      return decode_jpeg(bytes, std::move(spare));
    case AssetKind::Tga:
      return decode_tga(bytes, std::move(spare));
    default:
      return std::nullopt;
  }
}

}  // namespace quorin
