#include "imgload/tga_decoder.h"

#include <cstdlib>

// Both packet walks must agree on every input, picture for picture.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto pic = quorin::decode_tga({data, size});
  if (pic && pic->rgba.size() != uint64_t{pic->width} * pic->height * 4) std::abort();
  const auto portable = quorin::decode_tga_portable({data, size});
  if (pic.ok() != portable.ok()) std::abort();
  if (pic && pic->rgba != portable->rgba) std::abort();
  return 0;
}
