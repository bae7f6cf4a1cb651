// search/set_pattern.h: SetPattern, a pattern as a letter set for each of its cells, with stars;
// parse_extended reads the richer syntax into one, and basic_as_sets a pattern of the first
// syntax that has no leading "*".
//
// The richer syntax is include/lexfind_api.h's. A cell is the letters that may stand there (26
// bits); a star any number of letters. Stars next to each other are one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "search/pattern_search.h"

namespace lexfind {

constexpr std::uint32_t ALL_LETTERS = (std::uint32_t{1} << 26) - 1;
constexpr std::uint32_t VOWELS = 1u << 0 | 1u << 4 | 1u << 8 | 1u << 14 | 1u << 20;  // a e i o u
constexpr std::uint32_t STAR_CELL = std::uint32_t{1} << 31;

enum class PatternFault : std::uint8_t {
  NONE,
  BYTE,   // a byte that means nothing in the syntax
  SET,    // a "[" never closed
  RANGE,  // a range that runs backwards
  EMPTY,  // a set that holds no letter
  STAR,   // a "*" where none may stand
};

struct PatternError {
  PatternFault fault = PatternFault::NONE;
  std::size_t offset = 0;  // the byte where the fault stands
  explicit operator bool() const { return fault != PatternFault::NONE; }
};

struct SetPattern {
  std::vector<std::uint32_t> cells;       // letter sets, and STAR_CELL for a star
  std::vector<std::size_t> star_offsets;  // where each star stands in the pattern's bytes

  // Derived by finish(): the cells before the first star, after the last one, and the letters a
  // word needs at least.
  std::size_t prefix = 0;
  std::size_t suffix = 0;
  std::size_t stars = 0;
  std::size_t least_letters = 0;

  bool has_star() const { return stars != 0; }
  // Cells between the first star and the last: a match must find them in order in between.
  bool has_middle() const { return stars >= 2 && least_letters > prefix + suffix; }
  void finish();
};

// Reads `pattern` in the richer syntax into `parsed`; a fault found stops the reading.
PatternError parse_extended(const std::string& pattern, SetPattern& parsed);

// A pattern of the first syntax without a leading "*": its core's letters and "%", then a star
// where it has a trailing one.
SetPattern basic_as_sets(const ParsedPattern& pattern);

// Does the key `letters` (letter numbers 0..25), `count` of them, match `pattern`?
bool key_matches(const SetPattern& pattern, const std::uint8_t* letters, std::size_t count);

}  // namespace lexfind
