// api/query_values.h: the numbers lexfind_query's exports take from a host and give back. A
// number passed in names something (a list, a line, a result, a letter position), so it is taken
// only when it is a whole number: nothing is rounded into a name. Read from the double's bits with
// integer steps, as to_position (api/host_values.h) reads an index, for the same reasons: no
// compare or conversion that could raise a flag, and no dependence on the rounding mode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lexfind {

// `value` as a whole number from 0 to 2^32 - 1 in `whole`; false, and `whole` untouched, for
// NaN, the infinities, a negative number (-0.0 is 0), a fraction, and 2^32 and above.
inline bool to_whole_number(double value, std::uint32_t& whole) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  constexpr std::uint64_t SIGN = std::uint64_t{1} << 63;
  constexpr std::uint64_t FRACTION = (std::uint64_t{1} << 52) - 1;
  constexpr std::uint64_t TWO_TO_32 = std::uint64_t{0x41F} << 52;
  if (bits == 0 || bits == SIGN) {
    whole = 0;
    return true;
  }
  // Every negative number, NaN and infinity has bits above those of 2^32.
  if (bits >= TWO_TO_32) return false;
  const int exponent = static_cast<int>(bits >> 52) - 1023;
  if (exponent < 0) return false;  // between 0 and 1, subnormals included
  const std::uint64_t significand = (bits & FRACTION) | (FRACTION + 1);
  const int shift = 52 - exponent;  // 21 and up: the exponent is below 32
  if ((significand & ((std::uint64_t{1} << shift) - 1)) != 0) return false;
  whole = static_cast<std::uint32_t>(significand >> shift);
  return true;
}

// A count, line or score handed back: exact as a double (every one fits in 32 bits, and the
// conversion of an integer that fits raises no flag).
inline double host_count(std::size_t value) {
  return static_cast<double>(static_cast<std::uint32_t>(value));
}
inline double host_score(std::int32_t value) { return static_cast<double>(value); }

}  // namespace lexfind
