// api/result_list.h: ResultList, the words that one search listed, as the four exports hand them
// out: one word at a time. The handle-based interface has a type of its own (api/handle_results.h),
// because the two read their words differently and each answers only what it can answer
// correctly: this one has no length or line to give, so it keeps none.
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
// What both share is api/listed_words.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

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

}  // namespace lexfind
