// index/word_text.h: WordText, the words of one load in one immutable buffer, and split_lines.
//
// Every word is followed by a NUL, so a word's text is the host's string as it stands: a search
// result is a pointer into this buffer, never a copy. The buffer is shared (std::shared_ptr)
// between the word index and every result list taken from it, so it lives on after a later load
// for as long as a result list still points into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "index/memory_budget.h"

namespace lexfind {

using WordId = std::uint32_t;  // a word's position in the list, counted from 0: file order

struct WordText {
  std::unique_ptr<char[]> bytes;  // every word, each followed by a NUL
  // Word i starts at starts[i] and its NUL stands just before starts[i + 1]: one more entry than
  // there are words. A file is below 4 GiB and the words are no longer than it.
  std::vector<std::uint32_t> starts;

  std::size_t size() const { return starts.empty() ? 0 : starts.size() - 1; }
  const char* c_str(WordId word) const { return bytes.get() + starts[word]; }
  std::size_t length(WordId word) const { return starts[word + 1] - starts[word] - 1; }
  std::string_view view(WordId word) const { return std::string_view(c_str(word), length(word)); }
};

// The words of a file's bytes, made in place in `bytes` (which must hold `size` bytes, and at
// least one): every LF ends a word and becomes its NUL, CR bytes are dropped wherever they stand,
// the bytes after the last LF are not a word. Charges the word starts to `allowance` (the bytes
// themselves are the caller's).
WordText split_lines(std::unique_ptr<char[]> bytes, std::size_t size, LoadAllowance& allowance);

}  // namespace lexfind
