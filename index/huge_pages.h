// index/huge_pages.h: asks the kernel to back a large, freshly allocated block with huge pages,
// and to map the pages of a block about to be written whole in one call.
//
// A load writes a few hundred megabytes that no one has touched before, and the first touch of
// each page is what it mostly pays for; a 2 MB page costs a few times less per byte than 4 KB
// ones, and pages mapped by one call cost less than pages each mapped by a fault of its own (a
// trap into the kernel, most of a 4 KB page's cost on a virtual machine). Only hints, and only on
// Linux (transparent huge pages in "madvise" mode; MADV_POPULATE_WRITE, Linux 5.14 and later);
// nothing depends on them. Call them after reserving and before writing.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace lexfind {

namespace page_advice {

// madvise(advice) over the whole pages inside `data`, `bytes` long, when that is `least` bytes or
// more; a refusal (an older kernel) changes nothing.
inline void advise(const void* data, std::size_t bytes, std::size_t least, int advice) {
#if defined(__linux__)
  if (data == nullptr || bytes < least) return;
  const long page = sysconf(_SC_PAGESIZE);
  if (page <= 0) return;
  const std::uintptr_t mask = static_cast<std::uintptr_t>(page) - 1;
  const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + mask) & ~mask;
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~mask;
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, advice);
#else
  (void)data;
  (void)bytes;
  (void)least;
  (void)advice;
#endif
}

}  // namespace page_advice

inline void advise_huge_pages(const void* data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::size_t WORTH_IT = std::size_t(4) << 20;  // smaller blocks: not worth a call
  page_advice::advise(data, bytes, WORTH_IT, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

// Maps every page of `data`, `bytes` long, writable, as writing them would, in one call. Only for
// a block that is written whole right away: a page mapped is memory taken.
inline void fault_in_pages(const void* data, std::size_t bytes) {
  constexpr int POPULATE_WRITE = 23;  // MADV_POPULATE_WRITE, which older headers lack
  constexpr std::size_t WORTH_IT = std::size_t(64) << 10;
  page_advice::advise(data, bytes, WORTH_IT, POPULATE_WRITE);
}

}  // namespace lexfind
