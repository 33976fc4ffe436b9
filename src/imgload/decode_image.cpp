/*
 * Picks the JPEG or TGA reader by the asset kind alone and puts one size check in front of both.
 * decode_image goes through probe_image first, so a refused header costs no pixel decoding.
 */
#include "imgload/decode_image.h"

#include "imgload/jpeg_decoder.h"
#include "imgload/tga_decoder.h"

#include <fmt/format.h>

namespace quorin {

namespace {

Result<PictureSize> probe_by_kind(AssetKind kind, std::span<const uint8_t> bytes) {
  switch (kind) {
    case AssetKind::Jpg:
      return probe_jpeg(bytes);
    case AssetKind::Tga:
      return probe_tga(bytes);
    default:
      return Error("not a picture");
  }
}

}  // namespace

Result<PictureSize> probe_image(AssetKind kind, std::span<const uint8_t> bytes, uint32_t max_side) {
  auto size = probe_by_kind(kind, bytes);
  // A side equal to `max_side` still passes. An error from the probe skips this check and is
  // returned unchanged.
  if (size && (size->width > max_side || size->height > max_side)) {
    return Error(
        fmt::format("{}x{} pixels exceed the GPU's largest texture side of {}", size->width, size->height, max_side));
  }
  return size;
}

Result<CheckedPicture> decode_image(AssetKind kind, std::span<const uint8_t> bytes, PixelBuffer spare,
                                    uint32_t max_side) {
  const auto size = probe_image(kind, bytes, max_side);
  if (!size) return size.error();
  // The probe has already refused other kinds, so whatever is not Jpg here is Tga.
  if (kind == AssetKind::Jpg) return decode_jpeg(bytes, std::move(spare));
  return decode_tga(bytes, std::move(spare));
}

}  // namespace quorin
