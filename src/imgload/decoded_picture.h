// A picture decoded to 8-bit RGBA, rows in the order the file stores them (no flip).
#pragma once

#include "base/uninitialised_allocator.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace quorin {

// The decoders write every output byte, so the buffer is not zero-filled first.
using PixelBuffer = std::vector<uint8_t, UninitialisedAllocator<uint8_t>>;

struct DecodedPicture {
  PixelBuffer rgba;  // width * height * 4 bytes, no gap between rows
  uint32_t width = 0;
  uint32_t height = 0;
};

// The largest RGBA output a decoder will allocate; a header asking for more is refused before any
// allocation. No picture the game shows comes near it.
inline constexpr uint64_t MAX_PICTURE_BYTES = uint64_t{512} << 20;

// `spare` sized to `bytes`, reusing its memory when it is large enough (its contents are dropped, so
// a reallocation copies nothing). Fresh pages cost a fault each on first write, which for a
// 1024 x 1024 picture takes as long as decoding a TGA.
inline PixelBuffer reuse_buffer(PixelBuffer spare, uint64_t bytes) {
  spare.clear();
  spare.resize(bytes);
  return spare;
}

}  // namespace quorin
