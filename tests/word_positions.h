// tests/word_positions.h: what a search lists as word positions, in result order, the form in
// which the tests, the fuzz targets and the bench compare engines and models word by word. The
// library itself hands rows and word positions to its result lists as they are (list_pattern).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "search/pattern_search.h"

namespace lexfind {

// The word positions of `listing`, in its order, in `positions` (its contents are dropped).
inline std::vector<WordId> word_positions(const WordIndex& index, const Listing& listing,
                                          std::vector<WordId> positions = {}) {
  positions.clear();
  positions.reserve(listing.size());
  if (listing.size() == 0) return positions;  // nothing loaded, perhaps
  const WordId* const row_words = index.words->row_words.data();
  for (std::size_t k = 0; k < listing.size(); ++k) {
    positions.push_back(listing.lists_rows() ? row_words[listing.item(k)] : listing.item(k));
  }
  return positions;
}

// The words that `pattern` lists from `index`, by the engine the search chooses.
inline std::vector<WordId> search_pattern(const WordIndex& index, const std::string& pattern,
                                          std::vector<WordId> storage = {}) {
  return word_positions(index, list_pattern(index, pattern), std::move(storage));
}

// The same from each engine. match_positions answers only patterns without a leading star.
inline std::vector<WordId> walk_trie(const WordIndex& index, const ParsedPattern& pattern,
                                     std::vector<WordId> storage = {}) {
  return word_positions(index, walk_listing(index, pattern, {}), std::move(storage));
}
inline std::vector<WordId> match_positions(const WordIndex& index, const ParsedPattern& pattern,
                                           std::vector<WordId> storage = {}) {
  return word_positions(index, match_listing(index, pattern, {}), std::move(storage));
}

}  // namespace lexfind
