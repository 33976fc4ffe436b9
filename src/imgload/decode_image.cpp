#include "imgload/decode_image.h"

#include "imgload/jpeg_decoder.h"
#include "imgload/tga_decoder.h"

namespace quorin {

std::optional<DecodedPicture> decode_image(AssetKind kind, std::span<const uint8_t> bytes) {
  switch (kind) {
    case AssetKind::Jpg:
      return decode_jpeg(bytes);
    case AssetKind::Tga:
      return decode_tga(bytes);
    default:
      return std::nullopt;
  }
}

}  // namespace quorin
