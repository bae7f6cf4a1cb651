/*
 * Gives a search two row spaces: a view of the index's own row order, and rows built on demand for
 * words whose key starts past their first byte. The second kind is gathered by one walk down the
 * trie, given a position index, then published through an atomic pointer in the index. Later calls
 * find that pointer set and return a view without building again.
 */
#include "index/key_rows.h"

#include <memory>
#include <utility>
#include <vector>

#include "index/letters.h"

namespace lexfind {

std::size_t RowSpace::size() const {
  if (positions == nullptr || positions->lengths.empty()) return 0;
  // Lengths lie end to end in row order, so the end of the last one is the total.
  return positions->lengths.back().first_row + positions->lengths.back().row_count;
}

RowSpace whole_word_rows(const WordIndex& index) {
  return RowSpace{
      RowWords{index.words.get(), index.words ? index.words->row_words.data() : nullptr, true},
      &index.positions};
}

namespace {

// How many letters each word holds.
std::vector<std::uint32_t> letters_of_words(const WordText& words, LoadAllowance& allowance) {
  std::vector<std::uint32_t> letters;
  reserve_filled(letters, words.size(), allowance);
  for (WordId w = 0; w < words.size(); ++w) {
    std::uint32_t count = 0;
    // Letters count wherever they stand: "3d" gives 1, and "Cats" gives 3, or 4 where the list
    // folds case.
    for_each_key_letter(words.c_str(w), words.length(w), words.folds_case,
                        [&count](int) { ++count; });
    letters.push_back(count);
  }
  return letters;
}

std::unique_ptr<KeyRows> make_key_rows(const WordIndex& index) {
  LoadAllowance allowance;
  const WordText& words = *index.words;
  const std::vector<std::uint32_t> letters = letters_of_words(words, allowance);
  const auto starts_with_letter = [&words](WordId w) {
    return begins_with_letter(words.c_str(w), words.length(w), words.folds_case);
  };
  std::size_t others = 0;
  for (WordId w = 0; w < words.size(); ++w) others += letters[w] != 0 && !starts_with_letter(w);
  auto made = std::make_unique<KeyRows>();
  // The empty result is published too, so later searches skip this count.
  if (others == 0) return made;

  // Level order: a depth's nodes are a run, their entries a run in key order, each node's in
  // line order; the entry of a key as long as its word's letters is that word's whole key.
  reserve_filled(made->row_words, others, allowance);
  std::vector<LengthRows> lengths;
  const std::vector<TrieNode>& nodes = index.trie.nodes;
  const std::vector<WordId>& entries = index.trie.entries;
  NodeIndex begin = 0;
  NodeIndex end = 1;
  for (std::uint32_t depth = 0; begin != end; ++depth) {
    const std::uint32_t first_row = static_cast<std::uint32_t>(made->row_words.size());
    for (std::uint32_t e = nodes[begin].first_entry; e < nodes[end].first_entry; ++e) {
      const WordId w = entries[e];
      // For "3cats" (4 letters) the entry at depth 4 is taken; its suffix "ats" at depth 3 is not,
      // so a word gets one row.
      if (letters[w] == depth && !starts_with_letter(w)) made->row_words.push_back(w);
    }
    const std::uint32_t rows = static_cast<std::uint32_t>(made->row_words.size()) - first_row;
    // Depths without rows get no record; the rest stay in rising length, which from_length's
    // binary search needs.
    if (rows != 0)
      push_charged(lengths, LengthRows{depth, first_row, rows, NO_BITSETS, 0, 0, 0, 0}, allowance);
    begin = end;
    end = nodes[end].first_child;
  }
  made->positions = build_position_index(RowWords{&words, made->row_words.data(), false},
                                         std::move(lengths), allowance);
  return made;
}

}  // namespace

RowSpace other_key_rows(const WordIndex& index) {
  if (!index.words || index.trie.empty()) return RowSpace{};
  const KeyRows* rows = index.key_rows->rows.load(std::memory_order_acquire);
  if (rows == nullptr) {
    std::unique_ptr<KeyRows> made = make_key_rows(index);
    const KeyRows* expected = nullptr;
    // When two threads build at once, the first exchange wins; the loser's rows are freed with
    // `made`.
    if (index.key_rows->rows.compare_exchange_strong(expected, made.get(),
                                                     std::memory_order_acq_rel)) {
      rows = made.release();
    } else {
      rows = expected;  // another thread's, made first
    }
  }
  return RowSpace{RowWords{index.words.get(), rows->row_words.data(), false}, &rows->positions};
}

}  // namespace lexfind
