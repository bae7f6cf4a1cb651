#include "search/set_match.h"

#include <algorithm>

#include "index/letters.h"

namespace lexfind {

namespace {

constexpr Bits ALL_BITS = ~Bits{0};

// The machine words where rows agree, in order (a word two runs share comes once for each).
struct Agreeing {
  std::uint32_t w;
  Bits agree;
};

// How many rows of `agreeing` a bitset holds: the sum of the popcounts of each word's AND with
// it, over the words from first_word up to end_word (where its rows are). With the processor's
// population count where it has one: the x86 builds assume none (index/letters.h), so there the
// instruction is asked for at run time, and the arithmetic count stands in without it.
template <class Count>
inline std::size_t rows_held(const Agreeing* begin, const Agreeing* end, const Bits* bits,
                             std::uint32_t first_word, std::uint32_t end_word, Count count) {
  const Agreeing* a = std::lower_bound(begin, end, first_word,
                                       [](const Agreeing& x, std::uint32_t w) { return x.w < w; });
  std::size_t held = 0;
  for (; a != end && a->w < end_word; ++a)
    held += static_cast<std::size_t>(count(a->agree & bits[a->w]));
  return held;
}

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
__attribute__((target("popcnt"))) std::size_t rows_held_fast(const Agreeing* begin,
                                                             const Agreeing* end, const Bits* bits,
                                                             std::uint32_t first_word,
                                                             std::uint32_t end_word) {
  return rows_held(begin, end, bits, first_word, end_word,
                   [](Bits b) { return __builtin_popcountll(b); });
}

bool has_population_count() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("popcnt");
}

std::size_t count_held(const Agreeing* begin, const Agreeing* end, const Bits* bits,
                       std::uint32_t first_word, std::uint32_t end_word, bool fast) {
  if (fast) return rows_held_fast(begin, end, bits, first_word, end_word);
  return rows_held(begin, end, bits, first_word, end_word, [](Bits b) { return count_bits(b); });
}
#else
bool has_population_count() { return true; }

std::size_t count_held(const Agreeing* begin, const Agreeing* end, const Bits* bits,
                       std::uint32_t first_word, std::uint32_t end_word, bool) {
  return rows_held(begin, end, bits, first_word, end_word,
                   [](Bits b) { return __builtin_popcountll(b); });
}
#endif

// The letter numbers of the key of `row`, whose length has `length` letters, into `letters`. A
// word of as many bytes as letters is letters alone: a..z, or A..Z too where the list folds case
// (the only bytes it indexes), so setting bit 0x20 of each byte gives its letter.
void read_key(const RowWords& words, std::uint32_t row, std::size_t length, std::uint8_t* letters) {
  const char* const text = words.c_str(row);
  const std::size_t bytes = words.length(row);
  if (bytes == length) {
    for (std::size_t k = 0; k < bytes; ++k)
      letters[k] = static_cast<std::uint8_t>((static_cast<unsigned char>(text[k]) | 0x20) - 'a');
    return;
  }
  std::size_t at = 0;
  for_each_key_letter(text, bytes, words.words->folds_case,
                      [&](int x) { letters[at++] = static_cast<std::uint8_t>(x); });
}

// The cell of `pattern` at position p of a key of `length` letters, or STAR_CELL where no cell
// stands at a fixed place there.
std::uint32_t fixed_cell(const SetPattern& pattern, std::uint32_t length, std::uint32_t p) {
  if (p < pattern.prefix) return pattern.cells[p];
  if (pattern.has_star() && p >= length - pattern.suffix)
    return pattern.cells[pattern.cells.size() - (length - p)];
  return STAR_CELL;
}

// One position of a length that tells rows apart: the OR of `count` bitsets, or its complement.
struct CellBits {
  std::uint32_t estimate = 0;  // how many rows can agree
  std::uint32_t first_word = 0;
  std::uint32_t end_word = 0;
  bool complement = false;
  std::uint32_t count = 0;
  const Bits* bitsets[LETTER_COUNT];
};

// A run of the first position: the rows of one letter there, or of every letter.
struct Run {
  std::uint32_t first_word;
  std::uint32_t end_word;
  const Bits* bitset;  // null: every row
};

// How one length with bitsets is read: the runs of its first position and the other cells that
// tell rows apart, rarest first. `none` when no row can agree.
class LengthPlan {
 public:
  // `also`: a bitset of the length's rows that every row listed must hold too, or null.
  LengthPlan(const PositionIndex& index, const LengthRows& rows, const SetPattern& pattern,
             const Bits* also)
      : also_(also) {
    const std::uint32_t length = rows.length;
    const std::uint32_t words = rows.bit_words();
    for (std::uint32_t p = 0; p < length; ++p) {
      const std::uint32_t cell = fixed_cell(pattern, length, p);
      if (cell == STAR_CELL) continue;
      const std::uint32_t present = index.positions[rows.first_position + p].present;
      const std::uint32_t letters = cell & present;
      if (letters == 0) {
        none_ = true;
        return;
      }
      if (letters == present) continue;  // every row agrees here
      if (p == 0) {
        for (int x = 0; x < LETTER_COUNT; ++x) {
          if (!(letters >> x & 1u)) continue;
          const HeldLetter held = index.held(rows, 0, x);
          runs_[run_count_++] = Run{held.rows.first_word, held.rows.end_word, held.bitset};
        }
        continue;
      }
      if (cell_count_ == CELLS_ON_STACK && cells_ == stack_) {
        heap_.assign(stack_, stack_ + CELLS_ON_STACK);
        heap_.resize(length);
        cells_ = heap_.data();
      }
      CellBits& bits = cells_[cell_count_++];
      bits.first_word = words;
      bits.end_word = 0;
      const bool complement = count_bits(letters) > count_bits(present & ~letters);
      bits.complement = complement;
      for (int x = 0; x < LETTER_COUNT; ++x) {
        if (!(present >> x & 1u)) continue;
        const HeldLetter held = index.held(rows, p, x);
        if (letters >> x & 1u) {
          bits.estimate += held.rows.count;
          bits.first_word = std::min(bits.first_word, held.rows.first_word);
          bits.end_word = std::max(bits.end_word, held.rows.end_word);
          if (!complement) bits.bitsets[bits.count++] = held.bitset;
        } else if (complement) {
          bits.bitsets[bits.count++] = held.bitset;
        }
      }
    }
    if (run_count_ == 0) runs_[run_count_++] = Run{0, words, nullptr};
    // Cells of one letter each are one bitset, ANDed as it stands, rarest first, before the
    // others; these go after them, rarest first.
    std::sort(cells_, cells_ + cell_count_, [](const CellBits& a, const CellBits& b) {
      const bool a_single = a.count == 1 && !a.complement;
      const bool b_single = b.count == 1 && !b.complement;
      return a_single != b_single ? a_single : a.estimate < b.estimate;
    });
    while (single_count_ < cell_count_ && single_count_ < SINGLES &&
           cells_[single_count_].count == 1 && !cells_[single_count_].complement) {
      singles_[single_count_] = cells_[single_count_].bitsets[0];
      ++single_count_;
    }
    first_word_ = 0;
    end_word_ = words;
    for (std::uint32_t k = 0; k < cell_count_; ++k) {
      first_word_ = std::max(first_word_, cells_[k].first_word);
      end_word_ = std::min(end_word_, cells_[k].end_word);
    }
    const std::uint32_t tail = rows.row_count % BITS_PER_WORD;
    last_mask_ = tail == 0 ? ALL_BITS : (Bits{1} << tail) - 1;
    last_word_ = words - 1;
  }

  LengthPlan(const LengthPlan&) = delete;
  LengthPlan& operator=(const LengthPlan&) = delete;

  bool none() const { return none_; }

  // Calls visit(w, agree) for each machine word w of the rows, in order, where some row agrees:
  // agree's bits are those rows. visit returns false to stop; so does this, then.
  template <class Visit>
  bool for_each_word(Visit visit) const {
    Bits block[BLOCK];
    Bits any[BLOCK];
    for (std::uint32_t r = 0; r < run_count_; ++r) {
      const Run& run = runs_[r];
      const std::uint32_t first = std::max(first_word_, run.first_word);
      const std::uint32_t end = std::min(end_word_, run.end_word);
      // A block of machine words at a time, each operand ANDed over the whole block in a loop
      // of its own (which the compiler turns into vector instructions), the rarest first; a
      // block that comes to nothing stops there.
      for (std::uint32_t at = first; at < end; at += BLOCK) {
        const std::uint32_t n = std::min<std::uint32_t>(BLOCK, end - at);
        if (run.bitset != nullptr) {
          for (std::uint32_t j = 0; j < n; ++j) block[j] = run.bitset[at + j];
        } else {
          for (std::uint32_t j = 0; j < n; ++j) block[j] = ALL_BITS;
        }
        if (also_ != nullptr) and_into(block, also_ + at, n);
        bool some = true;
        for (std::uint32_t k = 0; some && k < single_count_; ++k)
          some = and_into(block, singles_[k] + at, n);
        for (std::uint32_t k = single_count_; some && k < cell_count_; ++k) {
          const CellBits& cell = cells_[k];
          for (std::uint32_t j = 0; j < n; ++j) any[j] = cell.bitsets[0][at + j];
          for (std::uint32_t b = 1; b < cell.count; ++b) {
            const Bits* const bits = cell.bitsets[b] + at;
            for (std::uint32_t j = 0; j < n; ++j) any[j] |= bits[j];
          }
          if (cell.complement) {
            for (std::uint32_t j = 0; j < n; ++j) any[j] = ~any[j];
          }
          some = and_into(block, any, n);
        }
        if (!some) continue;
        if (at + n - 1 == last_word_) block[n - 1] &= last_mask_;
        for (std::uint32_t j = 0; j < n; ++j) {
          if (block[j] != 0 && !visit(at + j, block[j])) return false;
        }
      }
    }
    return true;
  }

 private:
  // Machine words read at a time: 2 KiB of each operand.
  static constexpr std::uint32_t BLOCK = 256;

  // block &= other over n words; whether any bit is left.
  static bool and_into(Bits* block, const Bits* other, std::uint32_t n) {
    Bits left = 0;
    for (std::uint32_t j = 0; j < n; ++j) {
      block[j] &= other[j];
      left |= block[j];
    }
    return left != 0;
  }

  const Bits* also_;
  bool none_ = false;
  Run runs_[LETTER_COUNT];
  std::uint32_t run_count_ = 0;
  // Most patterns tell rows apart at a few positions: their cells stand on the stack.
  static constexpr std::uint32_t CELLS_ON_STACK = 24;
  CellBits stack_[CELLS_ON_STACK];
  std::vector<CellBits> heap_;
  CellBits* cells_ = stack_;
  std::uint32_t cell_count_ = 0;
  // The first cells, where they are one letter's bitset each.
  static constexpr std::uint32_t SINGLES = 16;
  const Bits* singles_[SINGLES];
  std::uint32_t single_count_ = 0;
  std::uint32_t first_word_ = 0;
  std::uint32_t end_word_ = 0;
  std::uint32_t last_word_ = 0;
  Bits last_mask_ = ALL_BITS;
};

// The rows of a length that a cut keeps (bit r: row first_row + r), or null for none.
const Bits* cut_of(const RowFilter& filter, const PositionIndex& index,
                   std::vector<LengthRows>::const_iterator rows) {
  if (filter.cut == nullptr) return nullptr;
  return filter.cut->of_length(static_cast<std::size_t>(rows - index.lengths.begin()));
}

// Whether row r of a length (counted from its first) is in `cut`, where there is one.
inline bool in_cut(const Bits* cut, std::uint32_t r) {
  return cut == nullptr || (cut[r / BITS_PER_WORD] >> (r % BITS_PER_WORD) & 1u) != 0;
}

// The lengths a pattern takes.
std::vector<LengthRows>::const_iterator first_length(const PositionIndex& index,
                                                     const SetPattern& pattern) {
  return index.from_length(pattern.least_letters);
}
std::vector<LengthRows>::const_iterator end_length(const PositionIndex& index,
                                                   const SetPattern& pattern,
                                                   std::vector<LengthRows>::const_iterator first) {
  if (pattern.has_star()) return index.lengths.end();
  return first != index.lengths.end() && first->length == pattern.cells.size() ? first + 1 : first;
}

// Keys of up to this many letters are read into the stack; longer ones into the heap.
constexpr std::size_t KEY_ON_STACK = 128;

class KeyBuffer {
 public:
  std::uint8_t* room(std::size_t letters) {
    if (letters <= KEY_ON_STACK) return stack_;
    heap_.resize(letters);
    return heap_.data();
  }

 private:
  std::uint8_t stack_[KEY_ON_STACK];
  std::vector<std::uint8_t> heap_;
};

// Calls visit(row) for each row that matches, in order, until visit returns false. Rows that the
// bitsets cannot judge alone (cells between stars, or a length without bitsets) are read.
template <class Visit>
void for_each_match(const RowSpace& space, const SetPattern& pattern, const RowFilter& filter,
                    Visit visit) {
  const PositionIndex& index = *space.positions;
  if (pattern.cells.empty()) return;  // the empty pattern lists nothing
  const auto first = first_length(index, pattern);
  const auto end = end_length(index, pattern, first);
  // The fixed cells take every position of a key only where no star stands between them.
  const bool read_middle = pattern.has_middle();
  KeyBuffer buffer;
  for (auto rows = first; rows != end; ++rows) {
    std::uint8_t* const letters = buffer.room(rows->length);
    const auto matches = [&](std::uint32_t row) {
      read_key(space.words, row, rows->length, letters);
      return key_matches(pattern, letters, rows->length);
    };
    const Bits* const cut = cut_of(filter, index, rows);
    if (!rows->has_bitsets()) {
      for (std::uint32_t r = rows->first_row; r < rows->first_row + rows->row_count; ++r) {
        if (in_cut(cut, r - rows->first_row) && matches(r) && !visit(r)) return;
      }
      continue;
    }
    const LengthPlan plan(index, *rows, pattern, cut);
    if (plan.none()) continue;
    const std::uint32_t first_row = rows->first_row;
    const bool go_on = plan.for_each_word([&](std::uint32_t w, Bits agree) {
      const std::uint32_t base = first_row + w * BITS_PER_WORD;
      for (; agree != 0; agree &= agree - 1) {
        const std::uint32_t row = base + lowest_bit(agree);
        if (read_middle && !matches(row)) continue;
        if (!visit(row)) return false;
      }
      return true;
    });
    if (!go_on) return;
  }
}

}  // namespace

void match_rows(const RowSpace& space, const SetPattern& pattern, const RowFilter& filter,
                std::size_t limit, ListedItems& rows) {
  if (limit == 0) return;
  if (!filter.active() && limit == static_cast<std::size_t>(-1)) {
    for_each_match(space, pattern, filter, [&](std::uint32_t row) {
      rows.push_back(row);
      return true;
    });
    return;
  }
  std::size_t kept = 0;
  for_each_match(space, pattern, filter, [&](std::uint32_t row) {
    if (!filter.keeps(space.words.word(row))) return true;
    rows.push_back(row);
    return ++kept < limit;
  });
}

std::size_t count_rows(const RowSpace& space, const SetPattern& pattern, const RowFilter& filter) {
  const PositionIndex& index = *space.positions;
  if (filter.active() || pattern.has_middle() || pattern.cells.empty()) {
    std::size_t count = 0;
    for_each_match(space, pattern, filter, [&](std::uint32_t row) {
      count += filter.keeps(space.words.word(row));
      return true;
    });
    return count;
  }
  std::size_t count = 0;
  const auto first = first_length(index, pattern);
  const auto end = end_length(index, pattern, first);
  KeyBuffer buffer;
  for (auto rows = first; rows != end; ++rows) {
    const Bits* const cut = cut_of(filter, index, rows);
    if (!rows->has_bitsets()) {
      std::uint8_t* const letters = buffer.room(rows->length);
      for (std::uint32_t r = rows->first_row; r < rows->first_row + rows->row_count; ++r) {
        if (!in_cut(cut, r - rows->first_row)) continue;
        read_key(space.words, r, rows->length, letters);
        count += key_matches(pattern, letters, rows->length);
      }
      continue;
    }
    const LengthPlan plan(index, *rows, pattern, cut);
    if (plan.none()) continue;
    plan.for_each_word([&](std::uint32_t, Bits agree) {
      count += static_cast<std::size_t>(count_bits(agree));
      return true;
    });
  }
  return count;
}

std::size_t fit_letters(const RowSpace& space, const SetPattern& pattern, const RowFilter& filter,
                        std::vector<std::uint32_t>& counts) {
  const std::size_t length = pattern.cells.size();
  counts.assign(length * LETTER_COUNT, 0);
  const PositionIndex& index = *space.positions;
  if (length == 0 || pattern.has_star()) return 0;
  const auto rows = index.from_length(length);
  if (rows == index.lengths.end() || rows->length != length) return 0;

  KeyBuffer buffer;
  std::uint8_t* const letters = buffer.room(length);
  std::size_t total = 0;
  const Bits* const cut = cut_of(filter, index, rows);
  if (!rows->has_bitsets()) {
    for (std::uint32_t r = rows->first_row; r < rows->first_row + rows->row_count; ++r) {
      if (!in_cut(cut, r - rows->first_row)) continue;
      read_key(space.words, r, length, letters);
      if (key_matches(pattern, letters, length) && filter.keeps(space.words.word(r))) {
        for (std::size_t p = 0; p < length; ++p) ++counts[p * LETTER_COUNT + letters[p]];
        ++total;
      }
    }
    return total;
  }
  const LengthPlan plan(index, *rows, pattern, cut);
  if (plan.none()) return 0;

  // The positions whose letters are counted (those where the rows that agree may hold more than
  // one letter), and the popcounts a machine word of them costs: all their letters but the last.
  std::uint32_t open[256];
  std::vector<std::uint32_t> open_heap;
  std::uint32_t* open_at = open;
  if (length > 256) {
    open_heap.resize(length);
    open_at = open_heap.data();
  }
  std::size_t open_count = 0;
  std::size_t popcounts = 0;
  for (std::size_t p = 0; p < length; ++p) {
    const std::uint32_t present = index.positions[rows->first_position + p].present;
    const int held = count_bits(present & pattern.cells[p]);
    if (held > 1) {
      open_at[open_count++] = static_cast<std::uint32_t>(p);
      popcounts += static_cast<std::size_t>(held - 1);
    }
  }

  // Each machine word where rows agree, with the rows left out cleared: a word of few rows has
  // their letters read from the words (a row costs about a read of each open position); the
  // others are counted by popcounts below, once for every letter of every open position.
  const bool fast = has_population_count();
  std::vector<Agreeing> dense;
  std::size_t dense_total = 0;
  const std::uint32_t first_row = rows->first_row;
  plan.for_each_word([&](std::uint32_t w, Bits agree) {
    if (filter.active()) {
      for (Bits left = agree; left != 0; left &= left - 1) {
        const unsigned bit = lowest_bit(left);
        if (!filter.keeps(space.words.word(first_row + w * BITS_PER_WORD + bit)))
          agree &= ~(Bits{1} << bit);
      }
    }
    if (agree == 0) return true;
    const std::size_t found = static_cast<std::size_t>(count_bits(agree));
    if (found * open_count <= popcounts) {
      for (; agree != 0; agree &= agree - 1) {
        const std::uint32_t row = first_row + w * BITS_PER_WORD + lowest_bit(agree);
        const char* const text = space.words.c_str(row);
        if (space.words.length(row) == length) {
          // Letters alone (read_key): each open position's byte is its letter.
          for (std::size_t o = 0; o < open_count; ++o) {
            const std::uint32_t p = open_at[o];
            ++counts[p * LETTER_COUNT + ((static_cast<unsigned char>(text[p]) | 0x20u) - 'a')];
          }
          continue;
        }
        read_key(space.words, row, length, letters);
        for (std::size_t o = 0; o < open_count; ++o)
          ++counts[open_at[o] * LETTER_COUNT + letters[open_at[o]]];
      }
    } else {
      dense.push_back(Agreeing{w, agree});
      dense_total += found;
    }
    total += found;
    return true;
  });
  if (!dense.empty()) {
    for (std::size_t o = 0; o < open_count; ++o) {
      const std::uint32_t p = open_at[o];
      const std::uint32_t present = index.positions[rows->first_position + p].present;
      const std::uint32_t held = present & pattern.cells[p];
      // Every row that agrees holds one of these letters here: the last is what the others leave.
      const int last = 31 - __builtin_clz(held);
      std::size_t counted = 0;
      for (int x = 0; x < last; ++x) {
        if (!(held >> x & 1u)) continue;
        const HeldLetter letter = index.held(*rows, p, x);
        const std::size_t n = count_held(dense.data(), dense.data() + dense.size(), letter.bitset,
                                         letter.rows.first_word, letter.rows.end_word, fast);
        counts[p * LETTER_COUNT + static_cast<std::size_t>(x)] += static_cast<std::uint32_t>(n);
        counted += n;
      }
      counts[p * LETTER_COUNT + static_cast<std::size_t>(last)] +=
          static_cast<std::uint32_t>(dense_total - counted);
    }
  }
  // A position where the rows that agree hold one letter: every one of them.
  for (std::size_t p = 0; p < length; ++p) {
    const std::uint32_t present = index.positions[rows->first_position + p].present;
    const std::uint32_t held = present & pattern.cells[p];
    if (count_bits(held) == 1)
      counts[p * LETTER_COUNT + static_cast<std::size_t>(__builtin_ctz(held))] =
          static_cast<std::uint32_t>(total);
  }
  return total;
}

}  // namespace lexfind
