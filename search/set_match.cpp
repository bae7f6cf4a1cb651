#include "search/set_match.h"

#include <algorithm>

#include "index/letters.h"

namespace lexfind {

namespace {

constexpr Bits ALL_BITS = ~Bits{0};

inline unsigned lowest_bit(Bits bits) { return static_cast<unsigned>(__builtin_ctzll(bits)); }

// The letter numbers of the key of `row`, into `letters` (room for `length` of them).
void read_key(const RowWords& words, std::uint32_t row, std::uint8_t* letters) {
  const char* const text = words.c_str(row);
  const std::size_t bytes = words.length(row);
  const bool fold_case = words.words->folds_case;
  std::size_t at = 0;
  for (std::size_t k = 0; k < bytes; ++k) {
    const unsigned char byte = key_byte(static_cast<unsigned char>(text[k]), fold_case);
    if (is_letter(byte)) letters[at++] = static_cast<std::uint8_t>(letter_index(byte));
  }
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

  Bits at(std::uint32_t w) const {
    Bits any = 0;
    for (std::uint32_t k = 0; k < count; ++k) any |= bitsets[k][w];
    return complement ? ~any : any;
  }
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
  LengthPlan(const PositionIndex& index, const LengthRows& rows, const SetPattern& pattern) {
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
    std::sort(cells_, cells_ + cell_count_,
              [](const CellBits& a, const CellBits& b) { return a.estimate < b.estimate; });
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
    for (std::uint32_t r = 0; r < run_count_; ++r) {
      const Run& run = runs_[r];
      const std::uint32_t first = std::max(first_word_, run.first_word);
      const std::uint32_t end = std::min(end_word_, run.end_word);
      for (std::uint32_t w = first; w < end; ++w) {
        Bits agree = run.bitset != nullptr ? run.bitset[w] : ALL_BITS;
        for (std::uint32_t k = 0; agree != 0 && k < cell_count_; ++k) agree &= cells_[k].at(w);
        if (w == last_word_) agree &= last_mask_;
        if (agree != 0 && !visit(w, agree)) return false;
      }
    }
    return true;
  }

 private:
  bool none_ = false;
  Run runs_[LETTER_COUNT];
  std::uint32_t run_count_ = 0;
  // Most patterns tell rows apart at a few positions: their cells stand on the stack.
  static constexpr std::uint32_t CELLS_ON_STACK = 24;
  CellBits stack_[CELLS_ON_STACK];
  std::vector<CellBits> heap_;
  CellBits* cells_ = stack_;
  std::uint32_t cell_count_ = 0;
  std::uint32_t first_word_ = 0;
  std::uint32_t end_word_ = 0;
  std::uint32_t last_word_ = 0;
  Bits last_mask_ = ALL_BITS;
};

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
void for_each_match(const RowSpace& space, const SetPattern& pattern, Visit visit) {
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
      read_key(space.words, row, letters);
      return key_matches(pattern, letters, rows->length);
    };
    if (!rows->has_bitsets()) {
      for (std::uint32_t r = rows->first_row; r < rows->first_row + rows->row_count; ++r) {
        if (matches(r) && !visit(r)) return;
      }
      continue;
    }
    const LengthPlan plan(index, *rows, pattern);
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
    for_each_match(space, pattern, [&](std::uint32_t row) {
      rows.push_back(row);
      return true;
    });
    return;
  }
  std::size_t kept = 0;
  for_each_match(space, pattern, [&](std::uint32_t row) {
    if (!filter.keeps(space.words.word(row))) return true;
    rows.push_back(row);
    return ++kept < limit;
  });
}

std::size_t count_rows(const RowSpace& space, const SetPattern& pattern, const RowFilter& filter) {
  const PositionIndex& index = *space.positions;
  if (filter.active() || pattern.has_middle() || pattern.cells.empty()) {
    std::size_t count = 0;
    for_each_match(space, pattern, [&](std::uint32_t row) {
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
    if (!rows->has_bitsets()) {
      std::uint8_t* const letters = buffer.room(rows->length);
      for (std::uint32_t r = rows->first_row; r < rows->first_row + rows->row_count; ++r) {
        read_key(space.words, r, letters);
        count += key_matches(pattern, letters, rows->length);
      }
      continue;
    }
    const LengthPlan plan(index, *rows, pattern);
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
  // Counts a row's letters, read from its word.
  const auto count_row = [&](std::uint32_t row) {
    read_key(space.words, row, letters);
    for (std::size_t p = 0; p < length; ++p) ++counts[p * LETTER_COUNT + letters[p]];
    ++total;
  };
  if (!rows->has_bitsets()) {
    for (std::uint32_t r = rows->first_row; r < rows->first_row + rows->row_count; ++r) {
      read_key(space.words, r, letters);
      if (key_matches(pattern, letters, length) && filter.keeps(space.words.word(r))) {
        for (std::size_t p = 0; p < length; ++p) ++counts[p * LETTER_COUNT + letters[p]];
        ++total;
      }
    }
    return total;
  }
  const LengthPlan plan(index, *rows, pattern);
  if (plan.none()) return 0;

  // The machine words where rows agree, with the rows left out cleared.
  struct Agreeing {
    std::uint32_t w;
    Bits agree;
  };
  std::vector<Agreeing> agreeing;
  const std::uint32_t first_row = rows->first_row;
  plan.for_each_word([&](std::uint32_t w, Bits agree) {
    if (filter.active()) {
      for (Bits left = agree; left != 0; left &= left - 1) {
        const unsigned bit = lowest_bit(left);
        if (!filter.keeps(space.words.word(first_row + w * BITS_PER_WORD + bit)))
          agree &= ~(Bits{1} << bit);
      }
    }
    if (agree != 0) {
      agreeing.push_back(Agreeing{w, agree});
      total += static_cast<std::size_t>(count_bits(agree));
    }
    return true;
  });
  if (total == 0) return 0;

  // Each letter of a position costs a popcount a machine word that agrees; a row read from its
  // word costs about as much as this many of those, a letter.
  constexpr std::uint64_t ROW_LETTER_READ = 2;
  std::uint64_t bitset_reads = 0;
  for (std::size_t p = 0; p < length; ++p) {
    const std::uint32_t present = index.positions[rows->first_position + p].present;
    const int held = count_bits(present & pattern.cells[p]);
    if (held > 1) bitset_reads += static_cast<std::uint64_t>(held - 1) * agreeing.size();
  }
  if (std::uint64_t{total} * length * ROW_LETTER_READ < bitset_reads) {
    total = 0;
    for (const Agreeing& a : agreeing) {
      for (Bits left = a.agree; left != 0; left &= left - 1)
        count_row(first_row + a.w * BITS_PER_WORD + lowest_bit(left));
    }
    return total;
  }
  for (std::size_t p = 0; p < length; ++p) {
    const std::uint32_t present = index.positions[rows->first_position + p].present;
    const std::uint32_t held = present & pattern.cells[p];
    // Every row that agrees holds one of these letters here: the last is what the others leave.
    int last = -1;
    for (int x = 0; x < LETTER_COUNT; ++x) {
      if (held >> x & 1u) last = x;
    }
    std::size_t counted = 0;
    for (int x = 0; x < last; ++x) {
      if (!(held >> x & 1u)) continue;
      const HeldLetter letter = index.held(*rows, static_cast<std::uint32_t>(p), x);
      std::size_t n = 0;
      if (letter.bitset == nullptr) {
        n = total;
      } else {
        const Bits* const bits = letter.bitset;
        for (const Agreeing& a : agreeing) {
          if (a.w >= letter.rows.first_word && a.w < letter.rows.end_word)
            n += static_cast<std::size_t>(count_bits(a.agree & bits[a.w]));
        }
      }
      counts[p * LETTER_COUNT + static_cast<std::size_t>(x)] = static_cast<std::uint32_t>(n);
      counted += n;
    }
    counts[p * LETTER_COUNT + static_cast<std::size_t>(last)] =
        static_cast<std::uint32_t>(total - counted);
  }
  return total;
}

}  // namespace lexfind
