// search/pattern_search.h: search_pattern, the walk of the suffix trie behind lx_find, and
// ResultList, the ordered words it lists.
//
// The pattern language: a..z match themselves, "%" matches any one letter, a "*" as the last
// byte lets the match run on to the end of the word, a "*" as the first byte lets it begin at
// any letter of the word; every other byte is ignored.
//
// How the walk goes: the stars are taken off, leaving the core. A frontier of nodes, all at one
// depth, starts at the root and steps once for each letter or "%" of the core. A pattern that
// must match from a word's first letter follows only MARK_WORD edges and collects only MARK_WORD
// entries; a leading "*" lets suffix keys count too. The entries of the final frontier are
// collected, and with a trailing "*" those of every depth below it as well, one depth at a time.
//
// The order that follows: by the length of the key at which a word was found, then by that key
// alphabetically, then by position in the word list. A word collected twice in a row is listed
// once; collected again later, it is listed again.
//
// Tested by tests/pattern_search_test.cpp, and against the brute-force model of
// tests/reference_model.h.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "index/word_index.h"

namespace lexfind {

// One result: its bytes (a word may hold NUL) and, for the host, the same bytes NUL-terminated.
struct ResultWord {
  const char* text;
  std::size_t length;
  const char* c_str() const { return text; }
  std::string str() const { return std::string(text, length); }
};

// The words of one search, position 0 first, each a copy of a string of WordIndex::words. All of
// them sit in one character buffer, each followed by a NUL, so a search makes two allocations
// however many words it lists, and a pointer from c_str() stays valid, its bytes unchanged, for
// as long as the list is neither changed nor destroyed (swap keeps it valid too).
class ResultList {
 public:
  std::size_t size() const { return starts_.size(); }
  bool empty() const { return starts_.empty(); }
  ResultWord operator[](std::size_t position) const {
    const std::size_t start = starts_[position];
    const std::size_t end = position + 1 < starts_.size() ? starts_[position + 1] : text_.size();
    return ResultWord{text_.data() + start, end - start - 1};
  }

  // Appends words[ids[0]], words[ids[1]], ... in one pass over them.
  void append_words(const std::vector<std::string>& words, const WordId* ids, std::size_t count);
  void swap(ResultList& other) noexcept {
    text_.swap(other.text_);
    starts_.swap(other.starts_);
  }

  // Reading it as a list of strings (tests compare and print it so).
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string;
    const_iterator(const ResultList* list, std::size_t position) : list_(list), position_(position) {}
    std::string operator*() const { return (*list_)[position_].str(); }
    const_iterator& operator++() {
      ++position_;
      return *this;
    }
    bool operator==(const const_iterator& other) const { return position_ == other.position_; }
    bool operator!=(const const_iterator& other) const { return position_ != other.position_; }

   private:
    const ResultList* list_;
    std::size_t position_;
  };
  using iterator = const_iterator;
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, size()); }

 private:
  std::vector<char> text_;           // every word, each followed by a NUL
  std::vector<std::size_t> starts_;  // where each word begins in text_
};

bool operator==(const ResultList& a, const std::vector<std::string>& b);
inline bool operator==(const std::vector<std::string>& a, const ResultList& b) { return b == a; }
inline bool operator!=(const ResultList& a, const std::vector<std::string>& b) { return !(a == b); }
inline bool operator!=(const std::vector<std::string>& a, const ResultList& b) { return !(b == a); }

// Runs `pattern` against the trie of `index`; nothing when no word list has been loaded.
// Changes nothing; may raise std::bad_alloc.
ResultList search_pattern(const WordIndex& index, const std::string& pattern);

// The walk alone: the word indices that search_pattern lists, in its order, repeats next to each
// other already dropped.
std::vector<WordId> search_word_ids(const WordIndex& index, const std::string& pattern);

}  // namespace lexfind
