// api/result_list.h: the words that one search listed, as each face hands them out: ResultList
// for the four exports, one word at a time, and HandleResults for the handle-based interface,
// every word with its length and line, as arrays or in one piece. Two types, because the two
// read their words differently, and each answers only what it can answer correctly.
//
// Both hold what the search listed (a Listing: rows or word positions, search/pattern_search.h)
// and a share of the words of the load the search ran on (index/word_text.h): a result is the
// word's own bytes, NUL-terminated, never a copy. Holding the share keeps those words alive, and
// unchanged, after later loads and after their list is closed: a pointer handed to a host stays
// valid until the result list is refilled or destroyed.
//
// Both search in the arrays of the list before, kept for it (a host searching again and again
// then fills memory already touched: fresh memory is dear), and change only once the new list is
// complete: refill may raise std::bad_alloc, leaving the list as it was and every pointer into it
// valid.
//
// Tested by tests/result_list_test.cpp, and through both libraries by the tests that load them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "index/unfilled_allocator.h"
#include "index/word_index.h"
#include "index/word_text.h"
#include "search/pattern_search.h"

namespace lexfind {

// The four exports' list: size() and c_str(), which lx_get_result reads in one step. A word of a
// row laid out is found from its row as it is read (one read more than an array's, forward in the
// words laid out by rows); any other list (word positions, whose words lie all over the file's
// order, or rows of words longer than those laid out) keeps where each word starts, worked out
// once, asking for each word ahead. So a search takes four bytes a result (none for a run of rows
// laid out), however long its words are.
class ResultList {
 public:
  ResultList() = default;  // empty, and nothing allocated

  // Makes this the list of the words `pattern` lists from `index`, in that order.
  void refill(const WordIndex& index, const std::string& pattern);

  std::size_t size() const { return size_; }
  const char* c_str(std::size_t position) const {
    return text_ + starts_[picks_ != nullptr ? picks_[position] : position];
  }

 private:
  // Word k starts at text_ + starts_[picks_[k]], or text_ + starts_[k] without picks_: the rows'
  // own starts (from the run's first row for a run, else picked by the rows listed), or where
  // each word starts in the words in file order, held in items_.
  std::size_t size_ = 0;
  const char* text_ = nullptr;
  const std::uint32_t* starts_ = nullptr;
  const std::uint32_t* picks_ = nullptr;
  ListedItems items_;  // the rows listed, or where each word listed starts
  std::shared_ptr<const WordText> words_;
  ListedItems spare_;  // what the list before held, emptied, for the next search to fill
};

// The handle-based interface's list: every word with its length and line, and the arrays a
// binding takes in one call. Each array is made by the first call that asks for it after a
// search, so a host pays for the one it reads: four bytes a result for the listing, eight more
// for the pointers and four for the lines once asked for.
class HandleResults {
 public:
  HandleResults() = default;  // empty, and nothing allocated

  // Makes this the list of the words `pattern` lists from `index`, in that order.
  void refill(const WordIndex& index, const std::string& pattern);

  std::size_t size() const { return listed_.size(); }
  const char* c_str(std::size_t position) const;
  std::size_t length(std::size_t position) const;
  // The word's position in the list (its line in the file, counted from 0).
  WordId word_id(std::size_t position) const;
  // Every word, in order: size() pointers, made on the first call. May raise std::bad_alloc.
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
  Listing listed_;  // what the search listed
  std::shared_ptr<const WordText> words_;
  ListedItems spare_;  // what the list before listed, emptied, for the next search to fill
  // The arrays made on the first call that asks for each, and kept, emptied, from one search to
  // the next.
  mutable Pointers at_;  // by words(); until then a word is found from what was listed
  struct Copies {
    std::vector<WordId, UnfilledAllocator<WordId>> lines;  // by lines()
    bool packed = false;                                   // by pack()
    std::vector<char> text;
    std::vector<std::size_t> offsets;
  };
  mutable std::unique_ptr<Copies> copies_;
  Copies& copies() const;
};

}  // namespace lexfind
