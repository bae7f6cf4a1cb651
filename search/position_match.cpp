// match_listing and count_positions: a pattern without a leading "*" over the position index
// (index/position_index.h).
//
// The lengths taken: the core's alone, or with a trailing "*" every length from the core's up,
// shortest first, as the walk collects its depths. Within a length the rows that agree with every
// letter of the core are the AND of those letters' bitsets. The rarest letter's bitset leads: a
// machine word of it that is zero skips the others' words, so a rare letter anywhere in the
// pattern makes the whole pattern cheap; and only the words where every known letter has rows
// are read, so a known first letter (whose rows are one run, the rows being in key order) reads
// one run of each bitset. A known letter that no row holds at its place rules the length out
// before any bitset is read, and one that every row holds is passed over. A length without
// bitsets has few rows, or many letters to the row; their letters are read from the words.
// Without a leading "*" a word has one whole-word key, so nothing repeats.
//
// Tested by tests/pattern_search_test.cpp (against the reference model and the trie walk, on
// lists long enough for bitsets, whichever engine the search would choose), through the search
// by tests/dictionary_diff_test.cpp, and by the fuzz target tests/fuzz/fuzz_search.cpp.
#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <utility>

#include "search/pattern_search.h"

namespace lexfind {

namespace {

// A letter of the core, and for the length at hand the rows that hold it and its bitset.
struct KnownLetter {
  std::uint32_t position;
  int letter;
  LetterRows rows;
  const Bits* bitset;
};

// Most patterns know a few letters: their working space stands on the stack.
constexpr std::size_t KNOWN_ON_STACK = 32;

// Does the whole-word key of the word of `row` agree with `core` over the core's length? The key
// is at least that long.
bool row_agrees(const WordText& words, std::uint32_t row, const std::string& core) {
  const char* const text = words.row_c_str(row);
  const std::size_t length = words.row_length(row);
  const bool fold_case = words.folds_case;
  std::size_t position = 0;
  for (std::size_t k = 0; k < length && position < core.size(); ++k) {
    const unsigned char byte = key_byte(static_cast<unsigned char>(text[k]), fold_case);
    if (!is_letter(byte)) continue;
    if (core[position] != '%' && static_cast<unsigned char>(core[position]) != byte) return false;
    ++position;
  }
  return true;
}

// The known letters that tell rows of `rows` (which has bitsets) apart, with their counts and
// bitsets, moved to the front of `known`, the rarest first: how many. A letter that every row
// holds tells nothing and is left behind. None when some known letter has no rows: then nothing
// agrees, which `none` says.
std::size_t order_by_count(const PositionIndex& index, const LengthRows& rows, KnownLetter* known,
                           std::size_t known_count, bool& none) {
  none = false;
  std::size_t telling = 0;
  for (std::size_t k = 0; k < known_count; ++k) {
    const HeldLetter held = index.held(rows, known[k].position, known[k].letter);
    if (held.rows.count == 0) {
      none = true;
      return 0;
    }
    if (held.bitset == nullptr) continue;
    std::swap(known[telling], known[k]);  // every letter stays, for the next length
    known[telling].rows = held.rows;
    known[telling].bitset = held.bitset;
    ++telling;
  }
  // Up to three letters are ANDed in one line, where only the rarest's place matters.
  if (telling <= 3) {
    for (std::size_t k = 1; k < telling; ++k) {
      if (known[k].rows.count < known[0].rows.count) std::swap(known[0], known[k]);
    }
  } else {
    std::sort(known, known + telling, [](const KnownLetter& a, const KnownLetter& b) {
      return a.rows.count < b.rows.count;
    });
  }
  return telling;
}

// At most how many rows of `rows` can agree: those of the rarest known letter.
std::uint32_t most_rows(const PositionIndex& index, const LengthRows& rows,
                        const KnownLetter* known, std::size_t known_count) {
  if (known_count == 0 || !rows.has_bitsets()) return rows.row_count;
  std::uint32_t most = rows.row_count;
  for (std::size_t k = 0; k < known_count; ++k) {
    most = std::min(most, index.held(rows, known[k].position, known[k].letter).rows.count);
  }
  return most;
}

// The machine words of the bitsets where every one of the `telling` letters has rows.
void shared_words(const LengthRows& rows, const KnownLetter* known, std::size_t telling,
                  std::uint32_t& first_word, std::uint32_t& end_word) {
  first_word = 0;
  end_word = rows.bit_words();
  for (std::size_t k = 0; k < telling; ++k) {
    first_word = std::max(first_word, known[k].rows.first_word);
    end_word = std::min(end_word, known[k].rows.end_word);
  }
}

// Room a length's list keeps past its last row, which the writes below may write and leave: up to
// seven places.
constexpr std::size_t WRITE_SLACK = 8;

// Writes the rows of the set bits of `agree` (rows block + bit) from `out` on; returns the end.
// Eight bits are taken at a time, whether or not the word has that many, each written at `out`
// and `out` moved on only for a bit that was set: the loop's branch goes the same way for most
// words, where a branch a bit would be guessed wrong once a word. The writes past the last row
// all land on the one place after it, overwritten by the next word's rows or left in the slack.
// Bit 63 set as well keeps the lowest set bit of a word that has one, and gives one to a word
// that has none.
inline std::uint32_t* write_rows(Bits agree, std::uint32_t block, std::uint32_t* out) {
  constexpr Bits TOP = Bits{1} << 63;
  do {
    for (unsigned k = 0; k < 8; ++k) {
      *out = block + lowest_bit(agree | TOP);
      out += agree != 0;
      agree &= agree - 1;
    }
  } while (agree != 0);
  return out;
}

#if defined(__SSE2__)
// Of each byte: the numbers of its set bits, lowest first, and how many.
struct ByteRows {
  std::uint8_t at[256][8];
  std::uint8_t count[256];
};

constexpr ByteRows make_byte_rows() {
  ByteRows table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    std::uint8_t count = 0;
    for (std::uint8_t bit = 0; bit < 8; ++bit) {
      if (byte >> bit & 1u) table.at[byte][count++] = bit;
    }
    table.count[byte] = count;
  }
  return table;
}

constexpr ByteRows BYTE_ROWS = make_byte_rows();

// write_rows for words that hold many rows: a byte at a time, its rows taken from the table and
// written eight at once, as many as it has kept. No chain of one bit after the other, and no
// branch: a word costs the same whatever it holds. Writes up to seven places past the last row.
inline std::uint32_t* write_dense_rows(Bits agree, std::uint32_t block, std::uint32_t* out) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i eight = _mm_set1_epi32(8);
  __m128i base = _mm_set1_epi32(static_cast<int>(block));
  for (unsigned j = 0; j < 8; ++j) {
    const unsigned byte = static_cast<unsigned>(agree >> (8 * j)) & 0xffu;
    const __m128i at = _mm_unpacklo_epi8(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(BYTE_ROWS.at[byte])), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_add_epi32(_mm_unpacklo_epi16(at, zero), base));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4),
                     _mm_add_epi32(_mm_unpackhi_epi16(at, zero), base));
    out += BYTE_ROWS.count[byte];
    base = _mm_add_epi32(base, eight);
  }
  return out;
}
#endif

// Writes from `out` on the rows of machine words first_word .. end_word - 1 (rows first_row + 64w
// on) where every one of the `telling` letters' bitsets has the row; returns the end. FIXED
// letters (1 to 3) are ANDed in one line, with no test between them: a word of a rare letter is
// mostly zero, and a branch on each would be guessed wrong as often as not where it is not;
// FIXED 0 takes any number from four up, the three rarest in one line and then the others,
// stopping at a zero word.
template <std::size_t FIXED, bool DENSE = false>
std::uint32_t* agreeing_rows(const KnownLetter* known, std::size_t telling, std::uint32_t first_row,
                             std::uint32_t first_word, std::uint32_t end_word, std::uint32_t* out) {
  const Bits* const a = known[0].bitset;
  const Bits* const b = FIXED >= 2 || FIXED == 0 ? known[1].bitset : nullptr;
  const Bits* const c = FIXED >= 3 || FIXED == 0 ? known[2].bitset : nullptr;
  for (std::uint32_t w = first_word; w < end_word; ++w) {
    Bits agree = a[w];
    if (FIXED >= 2 || FIXED == 0) agree &= b[w];
    if (FIXED >= 3 || FIXED == 0) agree &= c[w];
    if (FIXED == 0) {
      for (std::size_t k = 3; agree != 0 && k < telling; ++k) agree &= known[k].bitset[w];
    }
    // A word of one letter mostly has rows, one of the AND of a few mostly none: either way the
    // test goes as guessed.
#if defined(__SSE2__)
    if (DENSE) {
      out = write_dense_rows(agree, first_row + w * BITS_PER_WORD, out);
      continue;
    }
#endif
    if (agree != 0) out = write_rows(agree, first_row + w * BITS_PER_WORD, out);
  }
  return out;
}

// Appends rows first .. first + count - 1.
void append_run(ListedItems& listed, std::uint32_t first, std::uint32_t count) {
  const std::size_t at = listed.size();
  listed.resize(at + count);
  std::uint32_t* const out = listed.data() + at;
  for (std::uint32_t r = 0; r < count; ++r) out[r] = first + r;
}

// Appends the rows of `rows` that agree with the core, in row order.
void match_length(const WordIndex& index, const LengthRows& rows, const std::string& core,
                  KnownLetter* known, std::size_t known_count, ListedItems& listed) {
  if (known_count == 0) {
    append_run(listed, rows.first_row, rows.row_count);
    return;
  }
  if (!rows.has_bitsets()) {
    for (std::uint32_t r = rows.first_row; r < rows.first_row + rows.row_count; ++r) {
      if (row_agrees(*index.words, r, core)) listed.push_back(r);
    }
    return;
  }
  bool none = false;
  const std::size_t telling = order_by_count(index.positions, rows, known, known_count, none);
  if (none) return;
  if (telling == 0) {
    append_run(listed, rows.first_row, rows.row_count);
    return;
  }
  std::uint32_t first_word = 0;
  std::uint32_t end_word = 0;
  shared_words(rows, known, telling, first_word, end_word);
  // Written through a pointer into room made for the rarest letter's rows and the slack, then
  // cut to size.
  const std::size_t before = listed.size();
  listed.resize(before + known[0].rows.count + WRITE_SLACK);
  std::uint32_t* const start = listed.data() + before;
  std::uint32_t* out = start;
  switch (telling) {
    case 1:
#if defined(__SSE2__)
      // A letter alone mostly holds a row or more a word of its run, which the table writes for
      // less; a rare one is written bit by bit.
      if (known[0].rows.count >= std::uint64_t{end_word - first_word}) {
        out = agreeing_rows<1, true>(known, telling, rows.first_row, first_word, end_word, out);
        break;
      }
#endif
      out = agreeing_rows<1>(known, telling, rows.first_row, first_word, end_word, out);
      break;
    case 2:
      out = agreeing_rows<2>(known, telling, rows.first_row, first_word, end_word, out);
      break;
    case 3:
      out = agreeing_rows<3>(known, telling, rows.first_row, first_word, end_word, out);
      break;
    default:
      out = agreeing_rows<0>(known, telling, rows.first_row, first_word, end_word, out);
      break;
  }
  listed.resize(before + static_cast<std::size_t>(out - start));
}

// How many rows of `rows` agree with the core: what match_length appends.
std::size_t count_length(const WordIndex& index, const LengthRows& rows, const std::string& core,
                         KnownLetter* known, std::size_t known_count) {
  if (known_count == 0) return rows.row_count;
  std::size_t count = 0;
  if (!rows.has_bitsets()) {
    for (std::uint32_t r = rows.first_row; r < rows.first_row + rows.row_count; ++r) {
      count += row_agrees(*index.words, r, core);
    }
    return count;
  }
  bool none = false;
  const std::size_t telling = order_by_count(index.positions, rows, known, known_count, none);
  if (none) return 0;
  if (telling == 0) return rows.row_count;
  if (telling == 1) return known[0].rows.count;
  std::uint32_t first_word = 0;
  std::uint32_t end_word = 0;
  shared_words(rows, known, telling, first_word, end_word);
  const Bits* const leader = known[0].bitset;
  for (std::uint32_t w = first_word; w < end_word; ++w) {
    Bits agree = leader[w];
    for (std::size_t k = 1; agree != 0 && k < telling; ++k) agree &= known[k].bitset[w];
    count += static_cast<std::size_t>(count_bits(agree));
  }
  return count;
}

}  // namespace

namespace {

// The known letters of a core, on the stack where they are few, and the lengths a pattern takes:
// the core's alone, or with a trailing "*" every length from it up.
class PatternLetters {
 public:
  PatternLetters(const PositionIndex& positions, const ParsedPattern& pattern) {
    const std::string& core = pattern.core;
    // The lengths first: a core longer than every word takes none, and then costs nothing more,
    // however long it is.
    first_ = positions.from_length(core.size());
    end_ = positions.lengths.end();
    if (!pattern.trailing_star)
      end_ = first_ != end_ && first_->length == core.size() ? first_ + 1 : first_;
    if (first_ == end_) return;
    if (pattern.letters > KNOWN_ON_STACK) {
      on_heap_.resize(pattern.letters);
      known_ = on_heap_.data();
    }
    for (std::size_t p = 0; p < core.size(); ++p) {
      if (core[p] == '%') continue;
      known_[count_++] = KnownLetter{static_cast<std::uint32_t>(p),
                                     letter_index(static_cast<unsigned char>(core[p])),
                                     LetterRows{0, 0, 0}, nullptr};
    }
  }

  KnownLetter* known() { return known_; }
  std::size_t count() const { return count_; }
  using Lengths = std::vector<LengthRows>::const_iterator;
  Lengths first() const { return first_; }
  Lengths end() const { return end_; }

 private:
  KnownLetter on_stack_[KNOWN_ON_STACK];
  std::vector<KnownLetter> on_heap_;
  KnownLetter* known_ = on_stack_;
  std::size_t count_ = 0;
  Lengths first_;
  Lengths end_;
};

}  // namespace

Listing match_listing(const WordIndex& index, const ParsedPattern& pattern, ListedItems storage) {
  Listing listing{ListingKind::ROWS, std::move(storage)};
  ListedItems& listed = listing.items;
  listed.clear();
  if (index.trie.empty()) return listing;  // nothing loaded yet
  if (pattern.core.empty() && !pattern.trailing_star) return listing;
  PatternLetters letters(index.positions, pattern);
  // Reserved once, for the most rows that can agree: fresh memory is dear, and pages reserved
  // but never written cost nothing. One length with bitsets makes room for its rarest letter's
  // rows itself.
  const bool one_indexed_length =
      letters.end() - letters.first() == 1 && letters.first()->has_bitsets();
  if (!one_indexed_length) {
    std::size_t most = 0;
    for (auto rows = letters.first(); rows != letters.end(); ++rows) {
      most += most_rows(index.positions, *rows, letters.known(), letters.count());
    }
    listed.reserve(most + WRITE_SLACK);
  }
  for (auto rows = letters.first(); rows != letters.end(); ++rows) {
    match_length(index, *rows, pattern.core, letters.known(), letters.count(), listed);
  }
  if (begins_alike_at_every_length(pattern))
    rows_to_positions(listing, index.words->row_words.data());
  return listing;
}

std::size_t count_positions(const WordIndex& index, const ParsedPattern& pattern) {
  if (index.trie.empty()) return 0;
  if (pattern.core.empty() && !pattern.trailing_star) return 0;
  PatternLetters letters(index.positions, pattern);
  std::size_t count = 0;
  for (auto rows = letters.first(); rows != letters.end(); ++rows) {
    count += count_length(index, *rows, pattern.core, letters.known(), letters.count());
  }
  return count;
}

}  // namespace lexfind
