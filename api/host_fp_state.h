// api/host_fp_state.h: HostFlagsKept, which puts the host's floating-point exception flags back
// as a call found them.
//
// The library's own code raises no flag, but a load calls the system (the memory status, the
// file), and a system may: Wine's GlobalMemoryStatusEx raises inexact. Done by hand: a C
// runtime's fesetexceptflag may write the SSE controls as well (MinGW-w64's unmasks every
// exception on x86-64).
#pragma once

#include <cstdint>

namespace lexfind {

// The flags of the x87 unit and of SSE, as a call found them, put back when it returns.
class HostFlagsKept {
 public:
  HostFlagsKept() { read(x87_, sse_); }
  ~HostFlagsKept() {
    std::uint16_t x87 = 0;
    std::uint32_t sse = 0;
    read(x87, sse);
    if (((sse ^ sse_) & FLAGS) != 0) {
      const std::uint32_t restored = (sse & ~FLAGS) | (sse_ & FLAGS);
      __asm__ volatile("ldmxcsr %0" : : "m"(restored));
    }
    if (((x87 ^ x87_) & FLAGS) != 0) {
      X87Environment environment;
      __asm__ volatile("fnstenv %0" : "=m"(environment));  // masks every x87 exception...
      environment.status =
          static_cast<std::uint16_t>((environment.status & ~FLAGS) | (x87_ & FLAGS));
      __asm__ volatile("fldenv %0" : : "m"(environment));  // ... and this puts the masks back
    }
  }
  HostFlagsKept(const HostFlagsKept&) = delete;
  HostFlagsKept& operator=(const HostFlagsKept&) = delete;

 private:
  static constexpr std::uint32_t FLAGS = 0x3f;  // invalid, denormal, zero divide, overflow,
                                                // underflow, inexact: the same bits in both
  struct X87Environment {
    std::uint16_t control, unused0, status, unused1;
    std::uint32_t rest[5];
  };

  static bool has_sse() {
#if defined(__x86_64__)
    return true;
#else
    return __builtin_cpu_supports("sse");
#endif
  }
  static void read(std::uint16_t& x87, std::uint32_t& sse) {
    __asm__ volatile("fnstsw %0" : "=m"(x87));
    if (has_sse()) __asm__ volatile("stmxcsr %0" : "=m"(sse));
  }

  std::uint16_t x87_ = 0;
  std::uint32_t sse_ = 0;
};

}  // namespace lexfind
