// search/query.h: Query, the options of a search beside its pattern, and the searches that take
// them: run_query (the words), count_query and letters_query (the letters that fit).
//
// A pattern of the first syntax with no option set is list_pattern's, unchanged. With options, a
// pattern without a leading "*" is read as the letter sets of its core (basic_as_sets) and
// searched over the index's own rows by search/set_match.h, where the words left out are passed
// over and a limit stops the search; one with a leading "*" is listed by list_pattern and then
// filtered. The richer syntax searches the rows of every word with a letter (index/key_rows.h).
// The order by score is a stable sort of what the pattern's own order lists, by score alone;
// with a limit, only the first ones are sorted out of the rest.
//
// Tested by tests/query_test.cpp against the brute-force model of tests/reference_model.h, and
// by the fuzz target tests/fuzz/fuzz_query.cpp.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "index/word_index.h"
#include "search/pattern_search.h"
#include "search/set_pattern.h"

namespace lexfind {

// A set of lines, in order.
struct LineSet {
  std::vector<std::uint32_t> lines;
  std::size_t count = 0;  // lines.size()

  bool contains(std::uint32_t line) const {
    return std::binary_search(lines.begin(), lines.end(), line);
  }
  // May raise std::bad_alloc, leaving the set as it was.
  void add(std::uint32_t line);
  void remove(std::uint32_t line);
  void clear() {
    lines.clear();
    count = 0;
  }
};

struct Query {
  bool extended = false;
  bool by_score = false;
  bool has_min_score = false;
  std::int32_t min_score = 0;
  std::size_t limit = static_cast<std::size_t>(-1);
  const LineSet* excluded = nullptr;

  bool needs_scores() const { return by_score || has_min_score; }
  // Whether this is the default query: the pattern alone.
  bool plain() const {
    return !extended && !by_score && !has_min_score && limit == static_cast<std::size_t>(-1) &&
           (excluded == nullptr || excluded->count == 0);
  }
};

// What a query lists: a listing as list_pattern's, or the fault of its pattern.
struct QueryListing {
  PatternError error;
  Listing listing;
};

// The words `pattern` lists from `index` under `query`, in order. On a list that folds case A..Z
// in the pattern are letters (the caller folds them for the first syntax). May raise
// std::bad_alloc. A query that needs scores is the caller's to refuse on a list without them.
QueryListing run_query(const WordIndex& index, const std::string& pattern, const Query& query,
                       ListedItems storage = {});

// How many words run_query lists.
PatternError count_query(const WordIndex& index, const std::string& pattern, const Query& query,
                         std::size_t& count);

// The letters that fit: `counts` has 26 numbers a position of the pattern, `total` the words.
// A star is PatternFault::STAR, at its offset.
PatternError letters_query(const WordIndex& index, const std::string& pattern, const Query& query,
                           std::vector<std::uint32_t>& counts, std::size_t& total);

}  // namespace lexfind
