// build_position_index: the depths of the level-order trie are walked once to find each length's
// rows (a depth's nodes are a run, and the children of that run the next depth's run). Then two
// passes over the rows of each length with rows enough: the first finds which letters each
// position holds, which sizes the length's records and bitsets and decides whether it is indexed
// at all; the second, once every array is laid out and zeroed, fills them. The first pass reads
// the words a second time rather than count into a table of 26 slots a position, which a length
// of a few long words could not afford.
#include "index/position_index.h"

#include <algorithm>
#include <utility>

namespace lexfind {

namespace {

// Calls visit(depth, first whole-word entry, end of them) for every depth of the trie.
template <class Visit>
void for_each_depth(const SuffixTrie& trie, Visit visit) {
  const std::vector<TrieNode>& nodes = trie.nodes;
  NodeIndex begin = 0;
  NodeIndex end = 1;
  for (std::uint32_t depth = 0; begin != end; ++depth) {
    visit(depth, nodes[begin].first_word_entry, nodes[end].first_word_entry);
    begin = end;
    end = nodes[end].first_child;  // the children of the run begin with the first node's
  }
}

}  // namespace

std::vector<LengthRows>::const_iterator PositionIndex::from_length(std::uint64_t length) const {
  // A word list has words of nearly every length up to its longest: where the lengths run without
  // a gap up to the one wanted, it stands at its place, one read away.
  if (!lengths.empty() && length >= lengths[0].length) {
    const std::uint64_t place = length - lengths[0].length;
    if (place < lengths.size() && lengths[place].length == length) return lengths.begin() + place;
  }
  return std::lower_bound(
      lengths.begin(), lengths.end(), length,
      [](const LengthRows& rows, std::uint64_t wanted) { return rows.length < wanted; });
}

namespace {

// Calls visit(position, letter) for each letter of the key of the word of `row`.
template <class Visit>
void for_each_letter(const RowWords& words, std::uint32_t row, Visit visit) {
  std::uint32_t position = 0;
  for_each_key_letter(words.c_str(row), words.length(row), words.words->folds_case,
                      [&](int x) { visit(position++, x); });
}

// Calls visit(row within the length, row) for each row of `rows`, whose words stand one after the
// other in the text laid out by rows.
template <class Visit>
void for_each_row(const LengthRows& rows, Visit visit) {
  for (std::uint32_t r = 0; r < rows.row_count; ++r) visit(r, rows.first_row + r);
}

// Records and bitsets of the letters that share a position with others; one alone has none.
std::uint32_t letters_with_slots(std::uint32_t present) {
  const int held = count_bits(present);
  return held > 1 ? static_cast<std::uint32_t>(held) : 0;
}

}  // namespace

PositionIndex build_position_index(const WordText& words, const SuffixTrie& trie,
                                   LoadAllowance& allowance) {
  std::vector<LengthRows> lengths;
  if (trie.empty()) return PositionIndex{};
  std::uint64_t length_count = 0;
  for_each_depth(trie, [&](std::uint32_t, std::uint32_t first, std::uint32_t end) {
    length_count += end > first;
  });
  reserve_charged(lengths, length_count, allowance);
  for_each_depth(trie, [&](std::uint32_t depth, std::uint32_t first, std::uint32_t end) {
    if (end > first)
      lengths.push_back(LengthRows{depth, first, end - first, NO_BITSETS, 0, 0, 0, 0});
  });
  return build_position_index(RowWords{&words, words.row_words.data(), true}, std::move(lengths),
                              allowance);
}

PositionIndex build_position_index(const RowWords& words, std::vector<LengthRows> lengths,
                                   LoadAllowance& allowance) {
  PositionIndex index;
  index.lengths = std::move(lengths);
  std::uint64_t candidate_positions = 0;
  for (const LengthRows& rows : index.lengths) {
    if (rows.row_count >= BITSET_MIN_ROWS) candidate_positions += rows.length;
  }

  // The letters each position holds, and from them what each length would cost.
  reserve_charged(index.positions, candidate_positions, allowance);
  std::uint64_t slots = 0;
  std::uint64_t bit_words = 0;
  for (LengthRows& rows : index.lengths) {
    if (rows.row_count < BITSET_MIN_ROWS) continue;
    const std::size_t first_position = index.positions.size();
    index.positions.resize(first_position + rows.length, PositionLetters{0, 0});
    PositionLetters* const at = index.positions.data() + first_position;
    for_each_row(rows, [&](std::uint32_t, std::uint32_t row) {
      for_each_letter(words, row,
                      [at](std::uint32_t p, int x) { at[p].present |= std::uint32_t{1} << x; });
    });
    std::uint64_t length_slots = 0;
    for (std::uint32_t p = 0; p < rows.length; ++p) {
      at[p].first_slot = static_cast<std::uint32_t>(slots + length_slots);
      length_slots += letters_with_slots(at[p].present);
    }
    const std::uint64_t bytes =
        std::uint64_t{rows.length} * sizeof(PositionLetters) +
        length_slots * (sizeof(LetterRows) + rows.bit_words() * sizeof(Bits));
    if (bytes > MOST_BYTES_PER_LETTER * rows.row_count * rows.length) {
      index.positions.resize(first_position);
      continue;
    }
    rows.first_position = static_cast<std::uint32_t>(first_position);
    rows.first_slot = static_cast<std::uint32_t>(slots);
    rows.first_bits = bit_words;
    slots += length_slots;
    bit_words += length_slots * rows.bit_words();
  }

  reserve_filled(index.letters, slots, allowance);
  reserve_filled(index.bits, bit_words, allowance);
  index.letters.resize(static_cast<std::size_t>(slots), LetterRows{0, UINT32_MAX, 0});
  index.bits.resize(static_cast<std::size_t>(bit_words));
  for (const LengthRows& rows : index.lengths) {
    if (!rows.has_bitsets()) continue;
    const PositionLetters* const at = index.positions.data() + rows.first_position;
    const std::uint64_t stride = rows.bit_words();
    Bits* const bits = index.bits.data() + rows.first_bits;
    for_each_row(rows, [&](std::uint32_t r, std::uint32_t row) {
      const Bits bit = Bits{1} << (r % BITS_PER_WORD);
      const std::uint32_t word_of_row = r / BITS_PER_WORD;
      for_each_letter(words, row, [&](std::uint32_t p, int x) {
        const std::uint32_t present = at[p].present;
        if (letters_with_slots(present) == 0) return;
        const std::uint32_t slot =
            at[p].first_slot + static_cast<std::uint32_t>(count_bits(present & letters_below(x)));
        bits[(slot - rows.first_slot) * stride + word_of_row] |= bit;
        LetterRows& held = index.letters[slot];
        ++held.count;
        held.first_word = std::min(held.first_word, word_of_row);
        held.end_word = word_of_row + 1;  // rows come in order
      });
    });
  }

  // Totals over each length and every longer one, from the longest.
  std::uint64_t indexed_words = 0;
  std::uint64_t unindexed_rows = 0;
  for (auto rows = index.lengths.rbegin(); rows != index.lengths.rend(); ++rows) {
    if (rows->has_bitsets()) {
      indexed_words += 1 + rows->bit_words();
    } else {
      unindexed_rows += rows->row_count;
    }
    rows->bit_words_from = indexed_words;
    rows->unindexed_rows_from = unindexed_rows;
  }
  return index;
}

}  // namespace lexfind
