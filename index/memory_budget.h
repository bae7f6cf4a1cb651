// index/memory_budget.h: how much memory a load may take before it is refused.
//
// A word list of a few kilobytes can ask for billions of trie nodes (one line of 100,000 random
// letters does). Rather than let such a load take the host's machine down, the trie refuses to
// grow past the budget: half the physical memory, less where the process is limited further
// (its address space on a 32-bit build, RLIMIT_AS or RLIMIT_DATA on POSIX, the available
// virtual memory on Windows).
#pragma once

#include <cstddef>

namespace lexfind {

std::size_t memory_budget_bytes();

}  // namespace lexfind
