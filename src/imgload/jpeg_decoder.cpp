#include "imgload/jpeg_decoder.h"

#include <turbojpeg.h>

#include <memory>

namespace quorin {
namespace {

struct TjDeleter {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using TjHandle = std::unique_ptr<void, TjDeleter>;

}  // namespace

std::optional<DecodedPicture> decode_jpeg(std::span<const uint8_t> bytes, PixelBuffer spare) {
  if (bytes.empty()) return std::nullopt;
  TjHandle tj(tjInitDecompress());
  if (!tj) return std::nullopt;
  int width = 0, height = 0, subsamp = 0, colorspace = 0;
  if (tjDecompressHeader3(tj.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), &width, &height, &subsamp,
                          &colorspace) != 0) {
    return std::nullopt;
  }
  if (width <= 0 || height <= 0 || colorspace == TJCS_CMYK || colorspace == TJCS_YCCK) return std::nullopt;
  const uint64_t size = uint64_t(width) * uint64_t(height) * 4;
  if (size > MAX_PICTURE_BYTES) return std::nullopt;

  DecodedPicture pic;
  pic.width = static_cast<uint32_t>(width);
  pic.height = static_cast<uint32_t>(height);
  pic.rgba = reuse_buffer(std::move(spare), size);
  // Warnings (a stray byte between markers, say) still leave a whole picture; errors do not.
  if (tjDecompress2(tj.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), pic.rgba.data(), width, width * 4,
                    height, TJPF_RGBA, 0) != 0 &&
      tjGetErrorCode(tj.get()) != TJERR_WARNING) {
    return std::nullopt;
  }
  return pic;
}

}  // namespace quorin
