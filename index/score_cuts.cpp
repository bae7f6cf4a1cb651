/*
 * Makes, on first request, the per-length bitsets of rows that reach a minimum score and the two
 * thresholds that pick out high scores. Both are built privately, then published by swapping a
 * null pointer in the index's shared slots. A filled slot stays unchanged until the destructor, so
 * callers may keep what they get as long as the slots live.
 */
#include "index/score_cuts.h"

#include <algorithm>
#include <memory>

#include "index/memory_budget.h"
#include "index/word_index.h"

namespace lexfind {

ScoreCutSlots::~ScoreCutSlots() {
  for (auto& cut : cuts) delete cut.load();
  delete thresholds.load();
}

namespace {

std::unique_ptr<ScoreCut> make_cut(const WordIndex& index, std::int32_t min) {
  LoadAllowance allowance;
  auto cut = std::make_unique<ScoreCut>();
  cut->min = min;
  const std::vector<LengthRows>& lengths = index.positions.lengths;
  reserve_filled(cut->first_bits, lengths.size(), allowance);
  std::uint64_t words = 0;
  for (const LengthRows& rows : lengths) {
    cut->first_bits.push_back(words);
    words += rows.bit_words();
  }
  reserve_filled(cut->bits, words, allowance);
  cut->bits.resize(static_cast<std::size_t>(words), 0);
  const WordId* const row_words = index.words->row_words.data();
  const Scores& scores = *index.scores;
  for (std::size_t l = 0; l < lengths.size(); ++l) {
    Bits* const bits = cut->bits.data() + cut->first_bits[l];
    for (std::uint32_t r = 0; r < lengths[l].row_count; ++r) {
      if (scores[row_words[lengths[l].first_row + r]] < min) continue;
      // Row 70 sets bit 6 of its length's second word, the same place as in the letter bitsets, so
      // the two can be ANDed word by word.
      bits[r / BITS_PER_WORD] |= Bits{1} << (r % BITS_PER_WORD);
      ++cut->rows;
    }
  }
  return cut;
}

}  // namespace

const ScoreCut* score_cut(const WordIndex& index, std::int32_t min) {
  if (!index.scores || !index.words) return nullptr;
  std::unique_ptr<ScoreCut> made;
  // Slots fill from the front, so a null one means no later slot holds this minimum either. A
  // thread beaten to a slot tries its finished cut on the next, unless the winner's minimum is the
  // same.
  for (auto& slot : index.score_cuts->cuts) {
    const ScoreCut* held = slot.load(std::memory_order_acquire);
    while (held == nullptr) {
      if (!made) made = make_cut(index, min);
      if (slot.compare_exchange_strong(held, made.get(), std::memory_order_acq_rel)) {
        return made.release();
      }
      // Another thread filled the slot first: `held` is its cut.
    }
    if (held->min == min) return held;
  }
  return nullptr;
}

const ScoreThresholds& score_thresholds(const WordIndex& index) {
  const ScoreThresholds* held = index.score_cuts->thresholds.load(std::memory_order_acquire);
  if (held != nullptr) return *held;
  auto made = std::make_unique<ScoreThresholds>();
  std::vector<std::int32_t> scores(index.scores->size());
  for (std::size_t k = 0; k < scores.size(); ++k) scores[k] = (*index.scores)[k];
  for (const std::size_t share : {std::size_t{8}, std::size_t{2}}) {
    if (scores.empty()) break;
    // Of 1000 scores this is 125, then 500: the 126th and 501st highest. Taking the eighth first
    // leaves the result highest first.
    const std::size_t at = scores.size() / share;
    std::nth_element(scores.begin(), scores.begin() + static_cast<std::ptrdiff_t>(at), scores.end(),
                     [](std::int32_t a, std::int32_t b) { return a > b; });
    made->scores.push_back(scores[at]);
  }
  const ScoreThresholds* expected = nullptr;
  if (index.score_cuts->thresholds.compare_exchange_strong(expected, made.get(),
                                                           std::memory_order_acq_rel)) {
    return *made.release();
  }
  return *expected;
}

}  // namespace lexfind
