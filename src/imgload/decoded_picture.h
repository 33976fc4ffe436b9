// A picture decoded to 8-bit RGBA, rows in the order the file stores them (no flip).
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace quorin {

// An allocator whose resize leaves new elements uninitialised: the decoders write every output byte,
// so zero-filling the buffer first would cost a whole extra pass over it.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
  using value_type = T;
  template <typename U>
  struct rebind {
    using other = UninitialisedAllocator<U>;
  };
  UninitialisedAllocator() noexcept = default;
  template <typename U>
  UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}

  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

using PixelBuffer = std::vector<uint8_t, UninitialisedAllocator<uint8_t>>;

struct DecodedPicture {
  PixelBuffer rgba;  // width * height * 4 bytes, no gap between rows
  uint32_t width = 0;
  uint32_t height = 0;
};

// The largest RGBA output a decoder will allocate; a header asking for more is refused before any
// allocation. No picture the game shows comes near it.
inline constexpr uint64_t MAX_PICTURE_BYTES = uint64_t{512} << 20;

}  // namespace quorin
