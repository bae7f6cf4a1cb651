// api/host_values.h: the only place where host values and the library's own meet.
#pragma once

#include <cstdint>
#include <string>

namespace lexfind {

constexpr double HOST_TRUE = 1.0;
constexpr double HOST_FALSE = 0.0;

inline double to_host_truth(bool value) { return value ? HOST_TRUE : HOST_FALSE; }

// A host double as a result position. Test before casting: casting NaN or an out-of-range double
// is undefined. The cast truncates toward zero whatever rounding mode the host has set, and
// leaves the floating-point environment as it found it.
inline std::uint32_t to_position(double index) {
  if (index < 0.0) return 0;
  if (index > 4294967295.0) return UINT32_MAX;
  if (index != index) return 0;  // NaN
  return static_cast<std::uint32_t>(index);
}

// A copy of a host string, so the host may reuse its buffer once the call returns.
inline std::string copy_host_string(const char* text) { return std::string(text); }

}  // namespace lexfind
