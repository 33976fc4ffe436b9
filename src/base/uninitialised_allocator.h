// A std::allocator whose resize leaves new elements default-initialised (for bytes and floats:
// unwritten), for buffers whose owner writes every element it appends: zero-filling them first
// would cost a whole extra pass.
#pragma once

#include <memory>
#include <new>
#include <utility>

namespace quorin {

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

}  // namespace quorin
