// index/prefetch.h: asks for a cache line that a loop will read a few rounds later.
//
// The builds and the result lists read arrays of millions of entries in an order that jumps all
// over them; where the loop knows the addresses ahead, asking for them early lets the reads
// overlap instead of waiting one after the other. Only a hint: nothing depends on it.
#pragma once

namespace lexfind {

inline void prefetch(const void* address) {
#if defined(__GNUC__)
  __builtin_prefetch(address);
#else
  (void)address;
#endif
}

}  // namespace lexfind
