// index/score_cuts.h: ScoreCut, the rows of a scored list whose score is at least a minimum, as
// bitsets laid out like the position index's; score_cut and score_thresholds.
//
// A minimum score leaves out rows by their scores, which stand by line: checked row by row, each
// row that agrees costs a read of its word and of its score. A cut makes the minimum one more
// bitset to AND, per length beside the letters'. A list makes a cut for a minimum the first time
// it is asked for, and keeps it, up to SCORE_CUT_SLOTS of them (one bit a row each: 43 KiB on
// wamerican-huge); a search for yet another minimum checks its rows one by one. The best k by
// score are sought among the rows of a high cut first (score_thresholds: the scores that an
// eighth, and a half, of the rows reach), where their rows are k or more, so that only those
// rows are read.
//
// Made by whichever thread asks first; a thread that loses the race drops its own. Tested through
// the searches (tests/query_test.cpp).
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "index/position_index.h"

namespace lexfind {

struct WordIndex;

struct ScoreCut {
  std::int32_t min = 0;
  std::vector<Bits> bits;                 // per length of the index's rows, bit_words() words
  std::vector<std::uint64_t> first_bits;  // where each length's words begin
  std::uint64_t rows = 0;                 // how many rows the cut holds

  const Bits* of_length(std::size_t length_index) const {
    return bits.data() + first_bits[length_index];
  }
};

struct ScoreThresholds {
  std::vector<std::int32_t> scores;  // highest first
};

constexpr int SCORE_CUT_SLOTS = 8;

struct ScoreCutSlots {
  std::atomic<const ScoreCut*> cuts[SCORE_CUT_SLOTS] = {};
  std::atomic<const ScoreThresholds*> thresholds{nullptr};
  ScoreCutSlots() = default;
  ScoreCutSlots(const ScoreCutSlots&) = delete;
  ScoreCutSlots& operator=(const ScoreCutSlots&) = delete;
  ~ScoreCutSlots();
};

// The cut of `index`'s own rows at `min`, made on the first call; null where every slot holds a
// cut at another minimum. May raise std::bad_alloc, leaving the list as it was.
const ScoreCut* score_cut(const WordIndex& index, std::int32_t min);

// The scores that an eighth and a half of the list's words reach, highest first, made on the first
// call. May raise std::bad_alloc.
const ScoreThresholds& score_thresholds(const WordIndex& index);

}  // namespace lexfind
