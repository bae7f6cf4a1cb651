// index/memory_budget.h: how much memory a load may take before it is refused.
//
// A word list of a few kilobytes can ask for billions of trie nodes (one line of 100,000 random
// letters does). Rather than let such a load take the host's machine down, the trie refuses to
// grow past the budget: half the physical memory, less where the process is limited further
// (its address space on a 32-bit build, RLIMIT_AS or RLIMIT_DATA on POSIX, the available
// virtual memory on Windows).
#pragma once

#include <cstddef>
#include <cstdint>

namespace lexfind {

std::size_t memory_budget_bytes();

// Whether a file of `file_bytes` bytes and `lines` line ends may be read and split into words:
// its bytes are held twice (the file and the words' own bytes) and every line is a std::string,
// the list of which may stand three times over while it grows.
bool word_list_fits_budget(std::uint64_t file_bytes, std::uint64_t lines);

}  // namespace lexfind
