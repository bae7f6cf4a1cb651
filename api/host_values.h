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
  // The positions a host reads, one call a result: +0.0 up to 2^32 less a fraction, whose bits,
  // sign clear, are below those of 2^32. Every other double (negative, NaN, infinite, 2^32 or
  // more) takes the steps below.
  constexpr std::uint64_t TWO_TO_32 = std::uint64_t{0x41F} << 52;
  if (bits < TWO_TO_32) {
    const int exponent = static_cast<int>(bits >> 52) - 1023;
    if (exponent < 0) return 0;
    return static_cast<std::uint32_t>(((bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52)) >>
                                      (52 - exponent));
  }
  const std::uint64_t fraction_bits = bits & ((std::uint64_t{1} << 52) - 1);
  const int exponent = static_cast<int>((bits >> 52) & 0x7ff) - 1023;
  if (exponent == 1024 && fraction_bits != 0) return 0;  // NaN
  if ((bits >> 63) != 0 || exponent < 0) return 0;      // negative, or below 1
  if (exponent >= 32) return UINT32_MAX;                  // 2^32 and above, +inf
  const std::uint64_t significand = fraction_bits | (std::uint64_t{1} << 52);
  return static_cast<std::uint32_t>(significand >> (52 - exponent));
}

// A copy of a host string, so the host may reuse its buffer once the call returns.
inline std::string copy_host_string(const char* text) { return std::string(text); }

}  // namespace lexfind
