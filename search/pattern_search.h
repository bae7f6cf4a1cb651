// search/pattern_search.h: list_pattern, the search behind lx_find and lexfind_find, and the two
// engines it chooses between.
//
// The pattern syntax and the order of results are include/lexfind_api.h's. In the index's terms:
// a pattern lists the words of the keys it accepts (a key is the letters of a word from one of
// its letters on; the key from the first byte is the whole-word key), by the length of the key,
// then by the key alphabetically, then by position in the word list. A word collected twice in a
// row is listed once; collected again later, it is listed again. Without a leading "*" only
// whole-word keys count, so every word is listed once at most.
//
// The engines:
// - The trie walk (search/trie_walk.cpp) answers every pattern. A frontier of nodes, all at one
//   depth, starts at the root and steps once for each letter or "%" of the core; the entries of
//   the final frontier are collected, and with a trailing "*" those of every depth below it.
//   Where a pattern names its first letters, the walk stays inside their small subtree.
// - The position match (search/position_match.cpp) answers patterns without a leading "*":
//   those list whole words of the core's length (or, with a trailing "*", of every length from
//   it up), which index/position_index.h files by length, position and letter. The AND of the
//   bitsets of the core's letters gives the rows, already in result order. A "%" costs it
//   nothing, where for the walk it widens the frontier to every child.
// Which engine a pattern takes, and why, is choose_engine's (search/pattern_search.cpp). The
// engines give the same list; the tests and a fuzz target check them against each other and
// against the brute-force model of tests/reference_model.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "index/unfilled_allocator.h"
#include "index/word_index.h"

namespace lexfind {

// A pattern with its stars taken off: the trailing star first, so "*" alone is a trailing star
// and "**" both.
struct ParsedPattern {
  bool leading_star = false;
  bool trailing_star = false;
  std::string core;                // the letters and "%" between the stars, other bytes dropped
  std::size_t letters = 0;         // how many letters the core has
  std::size_t letters_end = 0;     // just after the core's last letter; 0 for none
  std::size_t first_wildcard = 0;  // where the core's first "%" stands; core.size() for none
};

ParsedPattern parse_pattern(const std::string& pattern);

enum class Engine { TRIE_WALK, POSITION_MATCH };

// What a search lists, in result order, before the words are looked up: rows, the places of the
// trie's whole-word entries (WordText::row_words), whose words WordText also holds in row
// order, wherever only whole-word keys count; word positions (WordIds) where a leading "*" lets
// a match begin inside a word.
using ListedItems = std::vector<std::uint32_t, UnfilledAllocator<std::uint32_t>>;

// What a listing's items are.
enum class ListingKind : std::uint8_t {
  ROWS,            // items are rows, ascending within a length
  ROW_RUN,         // rows first_row up to first_row + run_rows, one run (as `*` and `%%%%%` list
                   // them), standing for themselves: items stay empty
  WORD_POSITIONS,  // items are word positions
};

struct Listing {
  ListingKind kind = ListingKind::ROWS;
  ListedItems items;
  std::uint32_t first_row = 0;  // ROW_RUN only
  std::uint32_t run_rows = 0;   // ROW_RUN only

  bool lists_rows() const { return kind != ListingKind::WORD_POSITIONS; }
  std::size_t size() const { return kind == ListingKind::ROW_RUN ? run_rows : items.size(); }
  // The row or word position k.
  std::uint32_t item(std::size_t k) const {
    return kind == ListingKind::ROW_RUN ? first_row + static_cast<std::uint32_t>(k) : items[k];
  }
};

// Whether a search lists word positions where it could list rows: a known first letter and a
// trailing "*" list the words of every length from the core's that begin alike. Those stand in a
// run in each length's rows, some twenty runs apart, and in one run of the file where it is in
// order (as dictionaries are): they are read from the words in file order.
inline bool begins_alike_at_every_length(const ParsedPattern& pattern) {
  return pattern.trailing_star && !pattern.leading_star && !pattern.core.empty() &&
         pattern.core[0] != '%';
}

// Makes a listing of rows a listing of their words' positions, in place, a run written out as
// items; `row_words` is the index's WordText::row_words. A listing of word positions is left as
// it is. May raise std::bad_alloc (a run), leaving the listing as it was.
void rows_to_positions(Listing& listing, const WordId* row_words);

// The engine that will answer `pattern` from `index` for less.
Engine choose_engine(const WordIndex& index, const ParsedPattern& pattern);

// What `pattern` lists from `index`, in result order, repeats next to each other already
// dropped; nothing when no word list has been loaded. Filled into `storage` (its contents are
// dropped), reserved once. Changes nothing; may raise std::bad_alloc.
Listing list_pattern(const WordIndex& index, const std::string& pattern, ListedItems storage = {});
// The same with the engine named. POSITION_MATCH answers only patterns without a leading star.
Listing list_with(Engine engine, const WordIndex& index, const ParsedPattern& pattern,
                  ListedItems storage = {});

// How many words list_pattern lists for `pattern`, without listing them: the engines count what
// they would list.
std::size_t count_pattern(const WordIndex& index, const std::string& pattern);
std::size_t count_with(Engine engine, const WordIndex& index, const ParsedPattern& pattern);

// The engines themselves (search/trie_walk.cpp, search/position_match.cpp).
Listing walk_listing(const WordIndex& index, const ParsedPattern& pattern, ListedItems storage);
Listing match_listing(const WordIndex& index, const ParsedPattern& pattern, ListedItems storage);
std::size_t count_walk(const WordIndex& index, const ParsedPattern& pattern);
std::size_t count_positions(const WordIndex& index, const ParsedPattern& pattern);

}  // namespace lexfind
