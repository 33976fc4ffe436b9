/*
 * Decodes arbitrary bytes as a JPEG and aborts if an accepted picture's buffer is not width x
 * height x 4 bytes.
 */
#include "imgload/jpeg_decoder.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto pic = quorin::decode_jpeg({data, size});
  if (pic && pic->rgba.size() != uint64_t{pic->width} * pic->height * 4) std::abort();
  return 0;
}
