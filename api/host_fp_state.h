// api/host_fp_state.h: HostFlagsKept, which holds the host's floating-point state around a call:
// every exception masked while the call runs, and the host's controls and exception flags put
// back as it found them when the call returns.
//
// The library's own code raises no flag, but a call reaches the system (the memory status, the
// file, the allocator), and a system may: Wine's GlobalMemoryStatusEx raises inexact. Putting
// the flags back afterwards is not enough for a host that unmasks inexact: it would trap inside
// the system's call. So the exceptions are masked first, and the host's exact state returns on
// the way out, whether the call returns or throws.
//
// Done by hand for x86 and AArch64: a C runtime's fesetenv and fesetexceptflag may write more
// than they are asked to (MinGW-w64's fesetexceptflag unmasks every SSE exception on x86-64),
// and a register is written only where it must change. Tested by tests/fp_trap_host_test.cpp.
#pragma once

#include <cstdint>

#if !defined(__i386__) && !defined(__x86_64__) && !defined(__aarch64__)
#include <cfenv>
#endif

namespace lexfind {

#if defined(__i386__) || defined(__x86_64__)

// x86: the x87 control and status words, and SSE's MXCSR (controls and flags in one register).
class HostFlagsKept {
 public:
  HostFlagsKept() {
    __asm__ volatile("fnstcw %0" : "=m"(x87_control_));
    __asm__ volatile("fnstsw %0" : "=m"(x87_status_));
    const std::uint16_t x87_masked = x87_control_ | X87_MASKS;
    if (x87_masked != x87_control_) __asm__ volatile("fldcw %0" : : "m"(x87_masked));
    if (has_sse()) {
      __asm__ volatile("stmxcsr %0" : "=m"(mxcsr_));
      const std::uint32_t sse_masked = mxcsr_ | SSE_MASKS;
      if (sse_masked != mxcsr_) __asm__ volatile("ldmxcsr %0" : : "m"(sse_masked));
    }
  }

  // Flags raised inside are cleared before the host's masks return, so none is left to trap.
  ~HostFlagsKept() {
    if (has_sse()) {
      std::uint32_t mxcsr = 0;
      __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
      if (mxcsr != mxcsr_) __asm__ volatile("ldmxcsr %0" : : "m"(mxcsr_));
    }
    std::uint16_t control = 0;
    std::uint16_t status = 0;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    __asm__ volatile("fnstsw %0" : "=m"(status));
    if (((status ^ x87_status_) & X87_FLAGS) != 0) {
      // The status word can be written only with the whole environment. The one in place is
      // taken, not the one the call found: it holds the register stack as it is now (on 32-bit
      // x86 the function's result may already be on it).
      X87Environment environment;
      __asm__ volatile("fnstenv %0" : "=m"(environment));
      environment.control = x87_control_;
      environment.status =
          static_cast<std::uint16_t>((environment.status & ~X87_FLAGS) | (x87_status_ & X87_FLAGS));
      __asm__ volatile("fldenv %0" : : "m"(environment));
    } else if (control != x87_control_) {
      __asm__ volatile("fldcw %0" : : "m"(x87_control_));
    }
  }

  HostFlagsKept(const HostFlagsKept&) = delete;
  HostFlagsKept& operator=(const HostFlagsKept&) = delete;

 private:
  // Invalid, denormal, zero divide, overflow, underflow, inexact: bits 0 to 5 of the x87 control
  // word, bits 7 to 12 of the MXCSR.
  static constexpr std::uint16_t X87_MASKS = 0x3f;
  static constexpr std::uint32_t SSE_MASKS = 0x1f80;
  // The six flags, the stack fault, the error summary and the busy bit that mirrors it.
  static constexpr std::uint16_t X87_FLAGS = 0x80ff;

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

  std::uint16_t x87_control_ = 0;
  std::uint16_t x87_status_ = 0;
  std::uint32_t mxcsr_ = 0;
};

#elif defined(__aarch64__)

// AArch64: FPCR (the controls, the trap enables among them) and FPSR (the cumulative flags).
// Most processors, and QEMU, implement no trap enables: their bits read as 0 whatever is
// written, and only the flags can show a fault.
class HostFlagsKept {
 public:
  HostFlagsKept() {
    __asm__ volatile("mrs %0, fpcr" : "=r"(fpcr_));
    __asm__ volatile("mrs %0, fpsr" : "=r"(fpsr_));
    if ((fpcr_ & TRAP_ENABLES) != 0) {
      const std::uint64_t masked = fpcr_ & ~TRAP_ENABLES;
      __asm__ volatile("msr fpcr, %0" : : "r"(masked));
    }
  }

  ~HostFlagsKept() {
    std::uint64_t fpsr = 0;
    std::uint64_t fpcr = 0;
    __asm__ volatile("mrs %0, fpsr" : "=r"(fpsr));
    __asm__ volatile("mrs %0, fpcr" : "=r"(fpcr));
    if (fpsr != fpsr_) __asm__ volatile("msr fpsr, %0" : : "r"(fpsr_));
    if (fpcr != fpcr_) __asm__ volatile("msr fpcr, %0" : : "r"(fpcr_));
  }

  HostFlagsKept(const HostFlagsKept&) = delete;
  HostFlagsKept& operator=(const HostFlagsKept&) = delete;

 private:
  // IOE, DZE, OFE, UFE, IXE (bits 8 to 12) and IDE (bit 15).
  static constexpr std::uint64_t TRAP_ENABLES = 0x9f00;

  std::uint64_t fpcr_ = 0;
  std::uint64_t fpsr_ = 0;
};

#else

// Other processors: the C library's environment, which feholdexcept saves before it clears the
// flags and masks every exception, and fesetenv puts back.
class HostFlagsKept {
 public:
  HostFlagsKept() { std::feholdexcept(&environment_); }
  ~HostFlagsKept() { std::fesetenv(&environment_); }
  HostFlagsKept(const HostFlagsKept&) = delete;
  HostFlagsKept& operator=(const HostFlagsKept&) = delete;

 private:
  std::fenv_t environment_;
};

#endif

}  // namespace lexfind
