// api/host_values.h: the only place where host values and the library's own meet.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace lexfind {

constexpr double HOST_TRUE = 1.0;
constexpr double HOST_FALSE = 0.0;

inline double to_host_truth(bool value) { return value ? HOST_TRUE : HOST_FALSE; }

// A host double as a result position: NaN and anything below 1 (negatives, -0.0, -inf) give 0,
// 2^32 - 1 and above (+inf) give 2^32 - 1, anything else its integer part. Worked out from the
// double's bits with integer steps: a floating-point compare or conversion would raise "invalid"
// for a NaN (an ordered compare, an x87 load of a signalling NaN) and "inexact" for a fraction,
// killing a host that unmasks them, and would depend on the rounding mode. So no flag is raised,
// inexact included, and the control word is neither read nor written.
inline std::uint32_t to_position(double index) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &index, sizeof bits);
  constexpr std::uint64_t FRACTION = (std::uint64_t{1} << 52) - 1;
  constexpr std::uint64_t TWO_TO_32 = std::uint64_t{0x41F} << 52;
  constexpr std::uint64_t INFINITE = std::uint64_t{0x7FF} << 52;
  // The positions a host reads, one call a result: sign clear and below 2^32 (+0.0 up to 2^32
  // less a fraction; NaNs and infinities have bits above these).
  if (bits < TWO_TO_32) {
    const int exponent = static_cast<int>(bits >> 52) - 1023;
    if (exponent < 0) return 0;  // below 1
    return static_cast<std::uint32_t>(((bits & FRACTION) | (FRACTION + 1)) >> (52 - exponent));
  }
  // Sign clear from 2^32 up to +inf: the largest. Above: NaNs, then every double with its sign set.
  return bits <= INFINITE ? UINT32_MAX : 0;
}

// A copy of a host string, so the host may reuse its buffer once the call returns.
inline std::string copy_host_string(const char* text) { return std::string(text); }

}  // namespace lexfind
