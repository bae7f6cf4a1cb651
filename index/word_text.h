// index/word_text.h: WordText, the words of one load in one immutable buffer, split_lines and
// lay_out_rows.
//
// Every word is followed by a NUL, so a word's text is the host's string as it stands: a search
// result is a pointer into this buffer, never a copy. The buffer is shared (std::shared_ptr)
// between the word index and every result list taken from it, so it lives on after a later load
// for as long as a result list still points into it.
//
// The words stand in the buffer at places of their own, which need not be their file order: a
// loaded list stands in the order most results come out in (lay_out_rows), so that making a
// result list and reading it walk the buffer forward.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "index/memory_budget.h"

namespace lexfind {

using WordId = std::uint32_t;  // a word's position in the list, counted from 0: file order

// A word's place in the buffer: the words stand one after the other in the order of their places.
using WordPlace = std::uint32_t;

struct WordText {
  std::unique_ptr<char[]> bytes;  // every word, each followed by a NUL
  // The word at place p starts at starts[p] and its NUL stands just before starts[p + 1]: one more
  // entry than there are words. A file is below 4 GiB and the words are no longer than it.
  std::vector<std::uint32_t> starts;
  // The place of word i, and the word at place p; both empty while every word stands at its own
  // position (file order).
  std::vector<WordPlace> places;
  std::vector<WordId> place_words;

  std::size_t size() const { return starts.empty() ? 0 : starts.size() - 1; }
  WordPlace place(WordId word) const { return places.empty() ? word : places[word]; }
  WordId word_at(WordPlace place) const { return place_words.empty() ? place : place_words[place]; }
  const char* c_str(WordId word) const { return at_place(place(word)); }
  std::size_t length(WordId word) const { return length_at_place(place(word)); }
  std::string_view view(WordId word) const { return std::string_view(c_str(word), length(word)); }

  const char* at_place(WordPlace place) const { return bytes.get() + starts[place]; }
  std::size_t length_at_place(WordPlace place) const { return starts[place + 1] - starts[place] - 1; }
};

// The words of a file's bytes, made in place in `bytes` (which must hold `size` bytes, and at
// least one): every LF ends a word and becomes its NUL, CR bytes are dropped wherever they stand,
// the bytes after the last LF are not a word. Charges the word starts to `allowance` (the bytes
// themselves are the caller's).
WordText split_lines(std::unique_ptr<char[]> bytes, std::size_t size, LoadAllowance& allowance);

// The words of `words` (which stand in file order) laid out anew: first the words of `rows`, in
// that order, at places 0, 1, 2 ..., then every other word, in file order. Each word of `rows`
// is named once at most. The new arrays are charged to `allowance`; those of `words` are left to
// the caller.
WordText lay_out_rows(const WordText& words, const std::vector<WordId>& rows, LoadAllowance& allowance);

}  // namespace lexfind
