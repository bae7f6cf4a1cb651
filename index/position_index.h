// index/position_index.h: PositionIndex, which words of each length hold which letter where, and
// build_position_index.
//
// A pattern without a leading "*" lists whole words only, and without a trailing "*" only those
// whose whole-word key has exactly the pattern's length. The trie's level order already files
// them so: the whole-word entries of one depth, node after node, are the words of that key length
// in result order (by key, then file order). Those are the rows of the length. For each length,
// position and letter, a bitset over the rows tells which rows hold that letter there; the AND of
// a pattern's letters' bitsets is its answer, already in result order. A crossword pattern
// (`%%a%%%e%`) reads a few short bitsets instead of every node of a depth.
//
// What the index may cost is bounded by the letters it indexes, for any list. A position keeps a
// record and a bitset only for the letters its rows hold there, and none where they all hold the
// same letter, which then tells nothing about them: a list of many copies of a few long words
// costs 8 bytes a position, not 26 bitsets. A length is indexed only where its positions, records
// and bitsets come to at most MOST_BYTES_PER_LETTER bytes a letter of its rows, and has rows
// enough (BITSET_MIN_ROWS) that reading them one by one would cost more than a few bitsets; a
// search reads the letters of any other length's rows from the words themselves. So the index is
// at most MOST_BYTES_PER_LETTER bytes a letter of the list, and a LengthRows a length.
//
// Tested by tests/position_index_test.cpp, and through the search against the trie walk.
#pragma once

#include <cstdint>
#include <vector>

#include "index/memory_budget.h"
#include "index/suffix_trie.h"
#include "index/word_text.h"

namespace lexfind {

using Bits = std::uint64_t;
constexpr std::uint32_t BITS_PER_WORD = 64;

// A length with fewer rows than this keeps no bitsets.
constexpr std::uint32_t BITSET_MIN_ROWS = 32;

// The most an indexed length costs, in bytes a letter of its rows. Debian's lists come to about
// 3.2 over all their lengths; a length of 32 rows that holds all 26 letters at every position
// would come to 16.5, and is read row by row instead.
constexpr std::uint64_t MOST_BYTES_PER_LETTER = 8;

constexpr std::uint32_t NO_BITSETS = UINT32_MAX;

// Of one indexed length and position: the letters its rows hold there, and where their records
// and bitsets begin, in letter order. A position whose rows all hold one letter has neither.
struct PositionLetters {
  std::uint32_t present;     // bit x: some row holds letter x here
  std::uint32_t first_slot;  // into PositionIndex::letters
};

// Of one length, position and letter: how many rows hold the letter there, and the machine words
// of its bitset that hold them (first_word up to end_word). Rows are in key order, so the letters
// of the first position each hold one run of rows, and a pattern that knows its first letter reads
// only that run's words of every bitset.
struct LetterRows {
  std::uint32_t count;
  std::uint32_t first_word;
  std::uint32_t end_word;
};

// The rows of one key length.
struct LengthRows {
  std::uint32_t length;     // letters in the whole-word key
  std::uint32_t first_row;  // into WordText::row_words
  std::uint32_t row_count;
  std::uint32_t first_position;  // into PositionIndex::positions, or NO_BITSETS
  std::uint32_t first_slot;      // into PositionIndex::letters: this length's first record
  std::uint64_t first_bits;      // into PositionIndex::bits: the bitset of first_slot
  // Over this length and every longer one, for a search that takes them all: the bitset words of
  // the indexed lengths, one more for each length, and the rows of the others.
  std::uint64_t bit_words_from;
  std::uint64_t unindexed_rows_from;

  bool has_bitsets() const { return first_position != NO_BITSETS; }
  std::uint32_t bit_words() const { return (row_count + BITS_PER_WORD - 1) / BITS_PER_WORD; }
};

// Which rows of a length hold a letter at a position: `rows.count` of them. Every row where the
// count is the length's row count and `bitset` is null; else `bitset`, bit_words() words.
struct HeldLetter {
  LetterRows rows;
  const Bits* bitset;
};

struct PositionIndex {
  // Every length that has rows, shortest first.
  std::vector<LengthRows> lengths;
  // Per indexed length, its positions in order.
  std::vector<PositionLetters> positions;
  // Per indexed length, position and letter held there (unless alone), its rows: a slot.
  std::vector<LetterRows> letters;
  // The bitset of each slot, bit_words() words of its length: bit r is set when row r holds
  // the letter.
  std::vector<Bits> bits;

  // The first length of at least `length`, or lengths.end().
  std::vector<LengthRows>::const_iterator from_length(std::uint64_t length) const;

  // The rows of `rows` (which has bitsets) that hold letter x at `position`.
  HeldLetter held(const LengthRows& rows, std::uint32_t position, int x) const {
    const PositionLetters& at = positions[rows.first_position + position];
    const std::uint32_t bit = std::uint32_t{1} << x;
    if (!(at.present & bit)) return HeldLetter{LetterRows{0, 0, 0}, nullptr};
    if (at.present == bit)
      return HeldLetter{LetterRows{rows.row_count, 0, rows.bit_words()}, nullptr};
    const std::uint32_t slot =
        at.first_slot + static_cast<std::uint32_t>(count_bits(at.present & letters_below(x)));
    return HeldLetter{letters[slot], bits.data() + rows.first_bits +
                                         std::uint64_t{slot - rows.first_slot} * rows.bit_words()};
  }
};

// The position index of `words` over the whole-word entries of `trie`, its arrays charged to
// `allowance` (std::bad_alloc when they do not fit). `words` holds their words in row order
// (lay_out_rows).
PositionIndex build_position_index(const WordText& words, const SuffixTrie& trie,
                                   LoadAllowance& allowance);

// The position index of rows of another order: `lengths` holds each length's rows (length,
// first_row and row_count set; charged already), shortest first, and `words` their text.
PositionIndex build_position_index(const RowWords& words, std::vector<LengthRows> lengths,
                                   LoadAllowance& allowance);

}  // namespace lexfind
