/*
 * Turns pattern text into one 32-bit cell per position, a letter set or a star, and tests keys
 * against those cells. parse_extended goes byte by byte, hands each "[" to parse_set and stops at
 * the first fault; basic_as_sets builds the same cells from a pattern already parsed. Both finish
 * by calling finish(), whose counts key_matches trusts, so cells changed later need finish() again
 * before a match.
 */
#include "search/set_pattern.h"

#include "index/letters.h"

namespace lexfind {

namespace {

// The letter number of a pattern byte, A..Z as a..z; -1 for any other byte.
int pattern_letter(unsigned char byte) {
  const unsigned char low = folded(byte);
  return is_letter(low) ? letter_index(low) : -1;
}

std::uint32_t letter_bit(int x) { return std::uint32_t{1} << x; }

// Reads the set that opens at `open` ("["); on success `end` is just past its "]".
PatternError parse_set(const std::string& pattern, std::size_t open, std::uint32_t& set,
                       std::size_t& end) {
  std::size_t k = open + 1;
  bool negated = false;
  if (k < pattern.size() && (pattern[k] == '^' || pattern[k] == '!')) {
    negated = true;
    ++k;
  }
  std::uint32_t letters = 0;
  for (; k < pattern.size() && pattern[k] != ']'; ++k) {
    const int first = pattern_letter(static_cast<unsigned char>(pattern[k]));
    if (first < 0) return PatternError{PatternFault::BYTE, k};
    // A range needs a letter after the "-": in "[a-]" the "a" is taken alone, and the "-" then
    // fails as a BYTE fault on the next turn.
    if (k + 2 < pattern.size() && pattern[k + 1] == '-' && pattern[k + 2] != ']') {
      const int last = pattern_letter(static_cast<unsigned char>(pattern[k + 2]));
      if (last < 0) return PatternError{PatternFault::BYTE, k + 2};
      if (last < first) return PatternError{PatternFault::RANGE, k};
      for (int x = first; x <= last; ++x) letters |= letter_bit(x);
      // Stops on the range's last letter; the loop's own ++k moves past it.
      k += 2;
      continue;
    }
    letters |= letter_bit(first);
  }
  if (k >= pattern.size()) return PatternError{PatternFault::SET, open};
  // "[^]" therefore holds all 26 letters, while "[]" and "[^a-z]" come out as 0 and are EMPTY
  // faults.
  set = negated ? ALL_LETTERS & ~letters : letters;
  if (set == 0) return PatternError{PatternFault::EMPTY, open};
  end = k + 1;
  return PatternError{};
}

}  // namespace

// Each star restarts suffix, so only the cells after the last one remain in it: "a*bc*d" gives
// prefix 1, suffix 1, stars 2, least_letters 4.
void SetPattern::finish() {
  prefix = 0;
  suffix = 0;
  stars = 0;
  least_letters = 0;
  for (const std::uint32_t cell : cells) {
    if (cell == STAR_CELL) {
      ++stars;
      suffix = 0;
    } else {
      ++least_letters;
      if (stars == 0) ++prefix;
      ++suffix;
    }
  }
  if (stars == 0) suffix = 0;
}

PatternError parse_extended(const std::string& pattern, SetPattern& parsed) {
  parsed = SetPattern{};
  for (std::size_t k = 0; k < pattern.size();) {
    const unsigned char byte = static_cast<unsigned char>(pattern[k]);
    const int letter = pattern_letter(byte);
    std::uint32_t cell = 0;
    std::size_t next = k + 1;
    if (letter >= 0) {
      cell = letter_bit(letter);
    } else if (byte == '%' || byte == '?' || byte == '.') {
      cell = ALL_LETTERS;
    } else if (byte == '@') {
      cell = VOWELS;
    } else if (byte == '#') {
      cell = ALL_LETTERS & ~VOWELS;
    } else if (byte == '*') {
      cell = STAR_CELL;
    } else if (byte == '[') {
      const PatternError error = parse_set(pattern, k, cell, next);
      if (error) return error;
    } else {
      return PatternError{PatternFault::BYTE, k};
    }
    if (cell == STAR_CELL) {
      // Only the first star of a row is kept, with its offset: "a**b" gives three cells and the
      // one offset 1.
      if (parsed.cells.empty() || parsed.cells.back() != STAR_CELL) {
        parsed.cells.push_back(cell);
        parsed.star_offsets.push_back(k);
      }
    } else {
      parsed.cells.push_back(cell);
    }
    k = next;
  }
  // Reached only without a fault; after one, parsed keeps the cells read so far and counts of
  // zero.
  parsed.finish();
  return PatternError{};
}

SetPattern basic_as_sets(const ParsedPattern& pattern) {
  SetPattern sets;
  for (const char c : pattern.core)
    sets.cells.push_back(c == '%' ? ALL_LETTERS
                                  : letter_bit(letter_index(static_cast<unsigned char>(c))));
  if (pattern.trailing_star) sets.cells.push_back(STAR_CELL);
  sets.finish();
  return sets;
}

bool key_matches(const SetPattern& pattern, const std::uint8_t* letters, std::size_t count) {
  // Also keeps the reads below in bounds: count is at least prefix + suffix, so count - suffix
  // cannot wrap.
  if (count < pattern.least_letters) return false;
  const std::vector<std::uint32_t>& cells = pattern.cells;
  if (!pattern.has_star() && count != cells.size()) return false;
  const auto holds = [](std::uint32_t cell, std::uint8_t x) { return (cell >> x & 1u) != 0; };
  for (std::size_t p = 0; p < pattern.prefix; ++p) {
    if (!holds(cells[p], letters[p])) return false;
  }
  if (!pattern.has_star()) return true;
  const std::size_t tail = count - pattern.suffix;
  for (std::size_t j = 0; j < pattern.suffix; ++j) {
    if (!holds(cells[cells.size() - pattern.suffix + j], letters[tail + j])) return false;
  }
  // Each segment between two stars, in order, at the first place it fits: a later place could
  // only leave less room for the segments after it.
  std::size_t at = pattern.prefix;
  std::size_t c = pattern.prefix + 1;  // past the first star
  // Just past the last star, which ends the scan for segment_end; with a single star c starts here
  // and the loop is skipped.
  const std::size_t last_star_end = cells.size() - pattern.suffix;
  while (c < last_star_end) {
    std::size_t segment_end = c;
    while (cells[segment_end] != STAR_CELL) ++segment_end;
    const std::size_t length = segment_end - c;
    bool found = false;
    // Stopping at tail keeps a segment off the letters the suffix has already matched.
    for (; at + length <= tail; ++at) {
      std::size_t j = 0;
      while (j < length && holds(cells[c + j], letters[at + j])) ++j;
      if (j == length) {
        found = true;
        break;
      }
    }
    if (!found) return false;
    // The next segment starts after this one, so no letter serves two cells.
    at += length;
    c = segment_end + 1;
  }
  return true;
}

}  // namespace lexfind
