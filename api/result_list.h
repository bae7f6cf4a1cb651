// api/result_list.h: ResultList, the words that one search listed, as a host reads them.
//
// A result list holds what the search listed (rows or word positions, search/pattern_search.h)
// and a share of the words of the load the search ran on (index/word_text.h): a result is the
// word's own bytes, NUL-terminated, never a copy. For the four exports a word of a row is found
// from its row as it is read (one read more than an array's, forward in the words laid out by
// rows); a list of word positions, whose words lie all over the file's order, has each position
// replaced by where its word starts, in place, asking for each word ahead; a list for the
// handle-based interface, which hands out every word's pointer and line as arrays, makes each
// when first asked for. Holding the share keeps those words alive, and unchanged, after later
// loads and after their list is closed: a pointer handed to a host stays valid until the result
// list is refilled or destroyed. So a search takes four bytes a result for the four exports (none
// for a run of rows, twelve for rows of words longer than those laid out); for the handles four,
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

  std::size_t size() const { return listed_.size(); }
  const char* c_str(std::size_t position) const {
    if (row_text_ != nullptr) return row_text_ + row_starts_[listed_.run ? position : listed_.items[position]];
    if (word_bytes_ != nullptr) return word_bytes_ + listed_.items[position];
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

  // What c_str() reads comes first, together. A list of rows all laid out finds its words from
  // row_text_ and row_starts_ (those of words_, from the run's first row for a run) as they are
  // read, one read more than an array's, both forward; a list of word positions for the four
  // exports holds where each word starts in word_bytes_ (words_'s bytes) in place of its position.
  const char* row_text_ = nullptr;
  const std::uint32_t* row_starts_ = nullptr;
  const char* word_bytes_ = nullptr;
  Listing listed_;  // what the search listed
  // Where each word listed starts: made with the list for the four exports where it lists rows
  // not all laid out (words of more letters than are laid out), by words() for the handles. Until
  // then a word is found from what was listed.
  mutable Pointers at_;
  std::shared_ptr<const WordText> words_;
  // The arrays of the list before, emptied, for the next search to fill.
  ListedItems spare_ids_;
  Pointers spare_at_;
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
