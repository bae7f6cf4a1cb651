// index/memory_budget.h: how much memory a load may take, and the account that holds it to that.
//
// A word list of a few kilobytes can ask for billions of trie nodes (one line of 100,000 random
// letters does). Rather than let such a load take the host's machine down, a load may allocate
// only half the memory budget: half the physical memory, less where the process is limited
// further (its address space on a 32-bit build, RLIMIT_AS or RLIMIT_DATA on POSIX, the available
// virtual memory on Windows). The other half is left to the host, the library's code and the
// index the load replaces, which stays in place until the new one is complete.
//
// Every array a load allocates is charged to one LoadAllowance before it is allocated, and
// refunded when it is released; an array that grows is charged for the new block while the old
// one is still held. A charge that does not fit raises std::bad_alloc, so a load too large for
// memory is refused as running out of memory is, without the allocator ever failing first.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "index/huge_pages.h"

namespace lexfind {

std::size_t memory_budget_bytes();

class LoadAllowance {
 public:
  // Half the memory budget as it stands now.
  LoadAllowance();
  explicit LoadAllowance(std::uint64_t bytes) : left_(bytes) {}

  void charge(std::uint64_t bytes) {
    if (bytes > left_) throw std::bad_alloc();
    left_ -= bytes;
  }
  void refund(std::uint64_t bytes) { left_ += bytes; }

 private:
  std::uint64_t left_;
};

// A block of `size` bytes (at least one) that the caller writes whole right away: charged to
// `allowance` before it is allocated, asked for huge pages and its pages mapped in one call
// (index/huge_pages.h). The charge stays with the block's owner.
inline std::unique_ptr<char[]> charged_bytes(std::size_t size, LoadAllowance& allowance) {
  allowance.charge(size);
  std::unique_ptr<char[]> bytes(new char[size == 0 ? 1 : size]);
  advise_huge_pages(bytes.get(), size);
  fault_in_pages(bytes.get(), size);
  return bytes;
}

// Grows `items` to room for `count` elements, charging the new block first and refunding the old
// one once the elements have moved. The new block is asked for huge pages before it is written.
template <class T>
void reserve_charged(std::vector<T>& items, std::uint64_t count, LoadAllowance& allowance) {
  if (count <= items.capacity()) return;
  if (count > items.max_size()) throw std::bad_alloc();
  allowance.charge(count * sizeof(T));
  std::vector<T> larger;
  try {
    larger.reserve(static_cast<std::size_t>(count));
  } catch (...) {
    allowance.refund(count * sizeof(T));
    throw;
  }
  advise_huge_pages(larger.data(), larger.capacity() * sizeof(T));
  larger.insert(larger.end(), items.begin(), items.end());
  allowance.refund(static_cast<std::uint64_t>(items.capacity()) * sizeof(T));
  items.swap(larger);
}

// reserve_charged for an array about to be filled to `count` elements whole: its pages are mapped
// in one call (index/huge_pages.h), not a fault each.
template <class T>
void reserve_filled(std::vector<T>& items, std::uint64_t count, LoadAllowance& allowance) {
  reserve_charged(items, count, allowance);
  fault_in_pages(items.data(), static_cast<std::size_t>(count) * sizeof(T));
}

// push_back with the growth charged: doubles, as a vector does.
template <class T>
void push_charged(std::vector<T>& items, const T& item, LoadAllowance& allowance) {
  if (items.size() == items.capacity()) {
    reserve_charged(items,
                    std::max<std::uint64_t>(16, 2 * static_cast<std::uint64_t>(items.size())),
                    allowance);
  }
  items.push_back(item);
}

// Releases `items` and refunds what it held.
template <class T>
void release_charged(std::vector<T>& items, LoadAllowance& allowance) {
  allowance.refund(static_cast<std::uint64_t>(items.capacity()) * sizeof(T));
  std::vector<T>().swap(items);
}

}  // namespace lexfind
