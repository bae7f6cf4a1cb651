// index/huge_pages.h: asks the kernel to back a large, freshly allocated block with huge pages.
//
// A load writes a few hundred megabytes that no one has touched before, and the first touch of
// each page is what it mostly pays for; a 2 MB page costs a few times less per byte than 4 KB
// ones. Only a hint, and only on Linux (transparent huge pages in "madvise" mode); nothing
// depends on it. Call it after reserving and before writing.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace lexfind {

inline void advise_huge_pages(const void* data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::size_t WORTH_IT = std::size_t(4) << 20;  // smaller blocks: not worth a call
  if (data == nullptr || bytes < WORTH_IT) return;
  const long page = sysconf(_SC_PAGESIZE);
  if (page <= 0) return;
  const std::uintptr_t mask = static_cast<std::uintptr_t>(page) - 1;
  const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + mask) & ~mask;
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~mask;
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace lexfind
