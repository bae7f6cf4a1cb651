// api/handle_results.h: HandleResults, the words that one search listed, as the handle-based
// interface hands them out: every word with its length and line, one at a time, as arrays, or in
// one piece. See api/result_list.h for what the result lists of both faces share.
//
// Tested by tests/result_list_test.cpp, and through the library by tests/api_library_test.cpp.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "index/unfilled_allocator.h"
#include "index/word_index.h"
#include "index/word_text.h"
#include "search/pattern_search.h"

namespace lexfind {

// The handle-based interface's list: every word with its length and line, and the arrays a
// binding takes in one call. Each array is made by the first call that asks for it after a
// search, so a host pays for the one it reads: four bytes a result for the listing, eight more
// for the pointers and four for the lines once asked for.
class HandleResults {
 public:
  HandleResults() = default;  // empty, and nothing allocated

  // Makes this the list of the words `pattern` lists from `index`, in that order.
  void refill(const WordIndex& index, const std::string& pattern);
  // Makes this the list of what a search of `index` listed. Nothing fails.
  void refill(const WordIndex& index, Listing listed);
  // Makes this the letters that fit of a search of `index`: no words, and 26 counts a position.
  void refill_letters(std::vector<std::uint32_t> counts, std::size_t total);
  // Room for the next search to fill, taken from the list before: pass it to the search, then
  // refill with what it listed.
  ListedItems take_spare() { return std::move(spare_); }

  // The counts of the last refill_letters: positions() rows of 26; none after any other search.
  const std::uint32_t* letter_counts() const { return letters_.data(); }
  std::size_t letter_positions() const { return letters_.size() / 26; }
  std::size_t letter_total() const { return letter_total_; }

  // Whether the list searched has scores, and each word's, in order: size() of them, made on the
  // first call. May raise std::bad_alloc.
  bool has_scores() const { return scores_ != nullptr; }
  const std::int32_t* scores() const;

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
  // Makes these the contents; nothing fails.
  void replace(Listing listed, std::shared_ptr<const WordText> words,
               std::shared_ptr<const Scores> scores, std::vector<std::uint32_t> letters,
               std::size_t letter_total);

  Listing listed_;  // what the search listed
  std::shared_ptr<const WordText> words_;
  std::shared_ptr<const Scores> scores_;  // the list's, where it has them
  std::vector<std::uint32_t> letters_;
  std::size_t letter_total_ = 0;
  ListedItems spare_;  // what the list before listed, emptied, for the next search to fill
  // The arrays made on the first call that asks for each, and kept, emptied, from one search to
  // the next.
  mutable Pointers at_;  // by words(); until then a word is found from what was listed
  struct Copies {
    std::vector<WordId, UnfilledAllocator<WordId>> lines;  // by lines()
    std::vector<std::int32_t> scores;                      // by scores()
    bool scored = false;
    bool packed = false;  // by pack()
    std::vector<char> text;
    std::vector<std::size_t> offsets;
  };
  mutable std::unique_ptr<Copies> copies_;
  Copies& copies() const;
};

}  // namespace lexfind
