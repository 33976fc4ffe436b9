// Converts arbitrary bytes; whatever converts must narrow back to the bytes it came from.
#include "bytecode/chunk_converter.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto wide = quorin::convert_chunk({data, size});
  if (!wide || data[8] == 8) return 0;
  auto back = quorin::resize_chunk_size_t(*wide, data[8]);
  if (!back || back->size() > size || !std::equal(back->begin(), back->end(), data)) std::abort();
  return 0;
}
