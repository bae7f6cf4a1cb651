// search/set_match.h: the searches of a SetPattern over a RowSpace, by the position index: the
// rows it matches, how many, and the letters that fit.
//
// For each length a pattern takes (its cells' number, or with a star every length from the
// letters it needs), the cells before the first star stand at fixed positions from the start and
// those after the last star at fixed positions from the end: each is the OR of its letters'
// bitsets (or, where it takes most of the letters held there, the complement of the OR of the
// others), and the AND of them, rarest first, the rows of the length that agree. The first
// position's letters each hold one run of rows (rows are in key order), so the first cell is read
// as the runs of its letters, one after the other, never ORed. Cells between two stars are
// checked on the rows that agree, from their letters. A length without bitsets is read row by
// row.
//
// Tested by tests/query_test.cpp against the brute-force model of tests/reference_model.h.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "index/key_rows.h"
#include "index/score_cuts.h"
#include "search/pattern_search.h"
#include "search/set_pattern.h"

namespace lexfind {

// The words a query leaves out: those on lines of a set, and those under a minimum score, read
// row by row from the scores or, over the index's own rows, ANDed as a cut.
struct RowFilter {
  const std::uint32_t* excluded = nullptr;  // the lines left out, in order
  std::size_t excluded_count = 0;
  const Scores* scores = nullptr;  // by word, where a minimum applies row by row
  std::int32_t min_score = 0;
  const ScoreCut* cut = nullptr;  // the rows kept, where a cut stands for the minimum

  bool active() const { return excluded != nullptr || scores != nullptr; }
  bool keeps(WordId word) const {
    if (excluded != nullptr && std::binary_search(excluded, excluded + excluded_count, word))
      return false;
    return scores == nullptr || (*scores)[word] >= min_score;
  }
};

// Appends to `rows`, in row order, the rows that match `pattern` and that `filter` keeps, the
// first `limit` of them.
void match_rows(const RowSpace& space, const SetPattern& pattern, const RowFilter& filter,
                std::size_t limit, ListedItems& rows);

// How many rows match and are kept.
std::size_t count_rows(const RowSpace& space, const SetPattern& pattern, const RowFilter& filter);

// The letters that fit a pattern without stars: counts (pattern.cells.size() * 26 of them, made
// here) is, at p * 26 + x, how many of the rows that match and are kept hold letter x at position
// p; returns how many rows those are.
std::size_t fit_letters(const RowSpace& space, const SetPattern& pattern, const RowFilter& filter,
                        std::vector<std::uint32_t>& counts);

}  // namespace lexfind
