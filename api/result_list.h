// api/result_list.h: ResultList, the words that one search listed, as the host reads them.
//
// A result list holds the word positions the search listed and a share of the word buffer they
// point into (index/word_text.h); a result is a pointer into that buffer, NUL-terminated, never a
// copy. Holding the share keeps the words of the load the search ran on alive, and unchanged,
// after later loads: a pointer handed to the host stays valid until the list is replaced or
// destroyed.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "index/word_text.h"

namespace lexfind {

class ResultList {
 public:
  ResultList() = default;  // empty, and nothing allocated
  ResultList(std::shared_ptr<const WordText> words, std::vector<WordId> listed)
      : words_(std::move(words)), listed_(std::move(listed)) {}

  std::size_t size() const { return listed_.size(); }
  const char* c_str(std::size_t position) const { return words_->c_str(listed_[position]); }

  void swap(ResultList& other) noexcept {
    words_.swap(other.words_);
    listed_.swap(other.listed_);
  }

 private:
  std::shared_ptr<const WordText> words_;
  std::vector<WordId> listed_;
};

}  // namespace lexfind
