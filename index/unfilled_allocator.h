// index/unfilled_allocator.h: UnfilledAllocator, for arrays that are written whole right after
// they are sized.
//
// std::vector zeroes the elements that resize adds; a list that a search then writes in full
// would be written twice, and the first pass over memory fresh to the cache costs as much as the
// second. With this allocator resize leaves them as they are.
#pragma once

#include <memory>
#include <new>
#include <utility>

namespace lexfind {

template <class T>
struct UnfilledAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UnfilledAllocator<U>;
  };
  UnfilledAllocator() = default;
  template <class U>
  UnfilledAllocator(const UnfilledAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* place) noexcept {
    ::new (static_cast<void*>(place)) U;
  }
  template <class U, class... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
};

}  // namespace lexfind
