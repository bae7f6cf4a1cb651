// api/result_list.h: ResultList, the words that one search listed, as a host reads them.
//
// A result list holds what the search listed (rows or word positions, search/pattern_search.h)
// and a share of the words of the load the search ran on (index/word_text.h): a result is the
// word's own bytes, NUL-terminated, never a copy. For the four exports a word of a row is found
// from its row as it is read (one read more than an array's, forward in the words laid out by
// rows); any other list (word positions, whose words lie all over the file's order, or rows of
// words longer than those laid out) has each item replaced by where its word starts, in place,
// asking for each word ahead. A list for the handle-based interface, which hands out every word's
// pointer and line as arrays, makes each when first asked for. Holding the share keeps those
// words alive, and unchanged, after later loads and after their list is closed: a pointer handed
// to a host stays valid until the result list is refilled or destroyed. So a search takes four
// bytes a result for the four exports (none for a run of rows laid out); for the handles four,
// and eight more for the pointers and four for the lines once asked for; however long its words
// are.
//
// Hosts that read every result at once across a foreign-function boundary take them in one
// piece instead: pack() copies the words, in order, into one buffer of NUL-terminated words with
// their offsets, made once per search and only when asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <string>
#include <utility>

#include "index/unfilled_allocator.h"
#include "index/word_index.h"
#include "index/word_text.h"
#include "search/pattern_search.h"

namespace lexfind {

class ResultList {
 public:
  ResultList() = default;  // empty, and nothing allocated

  // Makes this the list of the words `pattern` lists from `index`, in that order; with
  // `for_handles`, for the handle-based interface, which hands out every word's pointer and line
  // as arrays (words(), lines()) and the copy in one piece (pack()). Without it, for the four
  // exports, which hand out one word at a time, the list answers size() and c_str() only: word
  // positions are replaced, in place, by where their words start. The search runs in the arrays
  // of the list before this one, kept for it (a host searching again and again then fills memory
  // already touched: fresh memory is dear), and this list changes only once it is complete. The
  // list lets go of the words it held. May raise std::bad_alloc, leaving the list as it was, and
  // every pointer into it valid.
  void refill(const WordIndex& index, const std::string& pattern, bool for_handles);

  std::size_t size() const { return size_; }
  const char* c_str(std::size_t position) const {
    if (starts_ != nullptr) return text_ + starts_[picks_ != nullptr ? picks_[position] : position];
    if (at_.size() == size()) return at_[position];
    return listed_c_str(position);
  }
  std::size_t length(std::size_t position) const;
  // The word's position in the list (its line in the file, counted from 0).
  WordId word_id(std::size_t position) const;
  // Every word, in order: size() pointers, made on the first call for a list made for the
  // handles. May raise std::bad_alloc.
  const char* const* words() const;
  // Each word's position in the list it was found in (its line, from 0), in order: size() of
  // them, made on the first call. May raise std::bad_alloc.
  const WordId* lines() const;

  // Every word in order, each followed by a NUL, in `text`; word i starts at offsets[i], and
  // offsets[size()] is the size of `text`. Made on the first call, kept until the list is
  // refilled. May raise std::bad_alloc, leaving the list as it was.
  struct Packed {
    const char* text;
    const std::size_t* offsets;
  };
  Packed pack();

  using Pointers = std::vector<const char*, UnfilledAllocator<const char*>>;

 private:
  const char* listed_c_str(std::size_t position) const;  // from what was listed

  // What size() and c_str() read comes first, together. For the four exports word k starts at
  // text_ + starts_[picks_[k]], or text_ + starts_[k] without picks_. A list of rows all laid out
  // reads the rows' own starts (from the run's first row for a run, else picked by the rows
  // listed), one read more than an array's, both forward; any other list holds where each word
  // starts in the words' bytes in place of what was listed.
  std::size_t size_ = 0;
  const char* text_ = nullptr;
  const std::uint32_t* starts_ = nullptr;
  const std::uint32_t* picks_ = nullptr;
  Listing listed_;  // what the search listed
  // Where each word listed starts, made by words() for the handles. Until then a word is found
  // from what was listed.
  mutable Pointers at_;
  std::shared_ptr<const WordText> words_;
  // What the list before listed, emptied, for the next search to fill.
  ListedItems spare_ids_;
  // The arrays only the handles ask for, made on the first call that does, and kept, emptied,
  // from one search to the next.
  struct Copies {
    std::vector<WordId, UnfilledAllocator<WordId>> lines;  // by lines()
    bool packed = false;                                    // by pack()
    std::vector<char> text;
    std::vector<std::size_t> offsets;
  };
  mutable std::unique_ptr<Copies> copies_;
  Copies& copies() const;
};

}  // namespace lexfind
