// A host that traps floating-point faults, as game engines and the debug builds of many games do,
// taken to the end: every exception of every unit unmasked, inexact and denormal included (the
// x87 unit and SSE on x86, FPCR's trap enables on AArch64). Under each host state of a table,
// such a host calls every export with every kind of argument. No call may trap, raise a flag,
// clear one the host had raised, or change a control. Where the processor delivers the trap, a
// fault kills the test, naming the call; where it does not (qemu's x87 unit; AArch64 processors
// without trap enables, QEMU's among them), the state read after each call shows the fault all
// the same.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

#ifdef _WIN32
#include <float.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "tests/host_library.h"
#include "tests/query_library.h"
#include "tests/temp_file.h"

using lexfind_test::ApiLibrary;
using lexfind_test::HostLibrary;
using lexfind_test::QueryLibrary;
using lexfind_test::TempFile;
using lexfind_test::lines;

#if !defined(LEXFIND_LIBRARY_PATH) || !defined(LEXFIND_API_LIBRARY_PATH) || \
    !defined(LEXFIND_QUERY_LIBRARY_PATH)
#error "LEXFIND_LIBRARY_PATH, LEXFIND_API_LIBRARY_PATH, LEXFIND_QUERY_LIBRARY_PATH: the libraries"
#endif

namespace {

// The floating-point state a host sees, read and written by hand: a C runtime's own functions
// reach one unit only (_controlfp_s on 64-bit Windows sets SSE alone) or write more than asked.
#if defined(__i386__) || defined(__x86_64__)

// The x87 control word and exception flags, and SSE's MXCSR, controls and flags.
struct FpState {
  std::uint16_t x87_control;
  std::uint16_t x87_flags;
  std::uint32_t mxcsr;
};

constexpr std::uint16_t X87_MASKS = 0x3f;  // invalid, denormal, zero divide, overflow,
constexpr std::uint16_t X87_FLAGS = 0x3f;  // underflow, inexact
constexpr std::uint16_t X87_ROUND_TOWARD_ZERO = 0xc00;
constexpr std::uint32_t SSE_MASKS = 0x1f80;
constexpr std::uint32_t SSE_FLAGS = 0x3f;
constexpr std::uint32_t SSE_ROUND_TOWARD_ZERO = 0x6000;
constexpr std::uint32_t SSE_FLUSH_TO_ZERO = 0x8000;

struct X87Environment {
  std::uint16_t control, unused0, status, unused1;
  std::uint32_t rest[5];
};

bool has_sse() {
#if defined(__x86_64__)
  return true;
#else
  return __builtin_cpu_supports("sse");
#endif
}

FpState read_fp_state() {
  std::uint16_t control = 0;
  std::uint16_t status = 0;
  std::uint32_t mxcsr = 0;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  __asm__ volatile("fnstsw %0" : "=m"(status));
  if (has_sse()) __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
  return {control, static_cast<std::uint16_t>(status & X87_FLAGS), mxcsr};
}

// Flags raised and exceptions unmasked at once: the x87 unit would trap at its next instruction,
// so the flags go in with the control word, in one environment.
void write_fp_state(const FpState& state) {
  X87Environment environment;
  __asm__ volatile("fnstenv %0" : "=m"(environment));
  environment.control = state.x87_control;
  environment.status =
      static_cast<std::uint16_t>((environment.status & ~0x80ffu) | state.x87_flags);
  __asm__ volatile("fldenv %0" : : "m"(environment));
  if (has_sse()) __asm__ volatile("ldmxcsr %0" : : "m"(state.mxcsr));
}

std::string describe(const FpState& state) {
  char text[96];
  std::snprintf(text, sizeof text, "x87 control 0x%04x, x87 flags 0x%02x, MXCSR 0x%08lx",
                static_cast<unsigned>(state.x87_control), static_cast<unsigned>(state.x87_flags),
                static_cast<unsigned long>(state.mxcsr));
  return text;
}

FpState every_exception_unmasked(FpState state) {
  state.x87_control &= static_cast<std::uint16_t>(~X87_MASKS);
  state.x87_flags = 0;
  if (has_sse()) state.mxcsr &= ~(SSE_MASKS | SSE_FLAGS);
  return state;
}

FpState unmasked_rounding_toward_zero(FpState state) {
  state = every_exception_unmasked(state);
  state.x87_control |= X87_ROUND_TOWARD_ZERO;
  if (has_sse()) state.mxcsr |= SSE_ROUND_TOWARD_ZERO | SSE_FLUSH_TO_ZERO;
  return state;
}

FpState masked_every_flag_raised(FpState state) {
  state.x87_control |= X87_MASKS;
  state.x87_flags = X87_FLAGS;
  if (has_sse()) state.mxcsr |= SSE_MASKS | SSE_FLAGS;
  return state;
}

// Whether the processor holds every exception unmasked in `held`.
bool holds_every_exception_unmasked(const FpState& held) {
  return (held.x87_control & X87_MASKS) == 0 && (!has_sse() || (held.mxcsr & SSE_MASKS) == 0);
}

#elif defined(__aarch64__)

// FPCR, the controls with the trap enables, and FPSR, the cumulative flags.
struct FpState {
  std::uint64_t fpcr;
  std::uint64_t fpsr;
};

constexpr std::uint64_t TRAP_ENABLES = 0x9f00;  // IOE, DZE, OFE, UFE, IXE (8 to 12), IDE (15)
constexpr std::uint64_t FLAGS = 0x9f;           // IOC, DZC, OFC, UFC, IXC (0 to 4), IDC (7)
constexpr std::uint64_t ROUND_TOWARD_ZERO = 3u << 22;
constexpr std::uint64_t FLUSH_TO_ZERO = 1u << 24;

FpState read_fp_state() {
  FpState state{};
  __asm__ volatile("mrs %0, fpcr" : "=r"(state.fpcr));
  __asm__ volatile("mrs %0, fpsr" : "=r"(state.fpsr));
  return state;
}

void write_fp_state(const FpState& state) {
  __asm__ volatile("msr fpsr, %0" : : "r"(state.fpsr));
  __asm__ volatile("msr fpcr, %0" : : "r"(state.fpcr));
}

std::string describe(const FpState& state) {
  char text[64];
  std::snprintf(text, sizeof text, "FPCR 0x%08llx, FPSR 0x%08llx",
                static_cast<unsigned long long>(state.fpcr),
                static_cast<unsigned long long>(state.fpsr));
  return text;
}

FpState every_exception_unmasked(FpState state) {
  state.fpcr |= TRAP_ENABLES;
  state.fpsr &= ~FLAGS;
  return state;
}

FpState unmasked_rounding_toward_zero(FpState state) {
  state = every_exception_unmasked(state);
  state.fpcr |= ROUND_TOWARD_ZERO | FLUSH_TO_ZERO;
  return state;
}

FpState masked_every_flag_raised(FpState state) {
  state.fpcr &= ~TRAP_ENABLES;
  state.fpsr |= FLAGS;
  return state;
}

bool holds_every_exception_unmasked(const FpState& held) {
  return (held.fpcr & TRAP_ENABLES) == TRAP_ENABLES;
}

#else
#error "the floating-point state of this processor is not read here"
#endif

// The host states each call is made under, each from the process's usual state.
struct HostState {
  const char* name;
  FpState (*from_usual)(FpState usual);
  bool unmasked;  // every exception unmasked, where the processor holds it so
};

const HostState HOST_STATES[] = {
    {"every exception unmasked", every_exception_unmasked, true},
    {"every exception unmasked, rounding toward zero, flush to zero",
     unmasked_rounding_toward_zero, true},
    {"every exception masked, every flag raised", masked_every_flag_raised, false},
};

// The call under way, named when it traps.
char g_call[160] = "";

#ifdef _WIN32
LONG WINAPI report_trap(EXCEPTION_POINTERS* exception) {
  _fpreset();  // so that printing cannot trap in turn
  std::fprintf(stderr, "exception 0x%lx inside %s\n",
               static_cast<unsigned long>(exception->ExceptionRecord->ExceptionCode), g_call);
  std::fflush(stderr);
  _exit(3);
}

// Reports a floating-point exception before any frame's handler sees it: one raised inside
// Wine's own code otherwise never reaches the unhandled-exception filter, and the program spins.
LONG WINAPI report_fp_trap(EXCEPTION_POINTERS* exception) {
  const DWORD code = exception->ExceptionRecord->ExceptionCode;
  // Denormal operand to underflow, then multiple faults and multiple traps.
  const bool floating_point = (code >= 0xC000008Du && code <= 0xC0000093u) ||
                              code == 0xC00002B4u || code == 0xC00002B5u;
  return floating_point ? report_trap(exception) : EXCEPTION_CONTINUE_SEARCH;
}

void catch_traps() {
  AddVectoredExceptionHandler(1, report_fp_trap);
  SetUnhandledExceptionFilter(report_trap);
}
#else
void report_trap(int) {
  std::fprintf(stderr, "SIGFPE inside %s\n", g_call);
  std::fflush(stderr);
  _exit(3);
}
void catch_traps() { std::signal(SIGFPE, report_trap); }
#endif

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double INF = std::numeric_limits<double>::infinity();

struct Index {
  const char* text;  // named by text: formatting a NaN may itself raise a flag
  double value;
};

const Index INDICES[] = {
    {"NaN", NaN}, {"-NaN", -NaN}, {"+inf", INF}, {"-inf", -INF}, {"1e300", 1e300},
    {"-1e300", -1e300}, {"-1", -1}, {"-0.5", -0.5}, {"-0.0", -0.0}, {"0", 0}, {"0.5", 0.5},
    {"2.9", 2.9}, {"3", 3}, {"2^32 - 1.3", 4294967294.7}, {"2^32 - 1", 4294967295.0},
    {"2^32 - 0.5", 4294967295.5}, {"2^32", 4294967296.0},
    {"the largest double", std::numeric_limits<double>::max()},
#if !defined(__i386__)
    // Passed through the x87 unit, these raise flags in the caller itself: not on 32-bit x86.
    {"a signalling NaN", std::numeric_limits<double>::signaling_NaN()},
    {"the least subnormal", std::numeric_limits<double>::denorm_min()},
#endif
};

class FpTrapHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lib.open(LEXFIND_LIBRARY_PATH)) << lib.error();
    catch_traps();
    usual_ = read_fp_state();
  }
  void TearDown() override { write_fp_state(usual_); }

  // Runs `call` under the host state: afterwards the state is the one the call found. The test's
  // own code runs in the process's usual state, so only the call is under the host's.
  void expect_untouched(const HostState& host, const std::string& call_name,
                        const std::function<void()>& call) {
    const std::string name = call_name + ", " + host.name;
    std::snprintf(g_call, sizeof g_call, "%s", name.c_str());
    write_fp_state(host.from_usual(usual_));
    const FpState held = read_fp_state();
    call();
    const FpState after = read_fp_state();
    write_fp_state(usual_);
    if (host.unmasked && !holds_every_exception_unmasked(held)) unmasked_not_held_ = true;
    EXPECT_EQ(describe(after), describe(held)) << name;
  }

  HostLibrary lib;
  FpState usual_{};
  bool unmasked_not_held_ = false;
};

TEST_F(FpTrapHostTest, EveryExportWithEveryKindOfArgumentUnderEveryHostState) {
  TempFile words(lines({"two", "one", "six"}));
  for (const HostState& host : HOST_STATES) {
    double answer = -1;
    expect_untouched(host, "lx_load(NULL)", [&] { answer = lib.lx_load(nullptr); });
    EXPECT_EQ(answer, 0.0);
    expect_untouched(host, "lx_load(a missing file)",
                     [&] { answer = lib.lx_load("lexfind-no-such-file"); });
    EXPECT_EQ(answer, 0.0);
    expect_untouched(host, "lx_load(a word list)",
                     [&] { answer = lib.lx_load(words.path().c_str()); });
    EXPECT_EQ(answer, 1.0);
    expect_untouched(host, "lx_find(NULL)", [&] { answer = lib.lx_find(nullptr); });
    EXPECT_EQ(answer, 1.0);
    expect_untouched(host, "lx_find(\"%%%\")", [&] { answer = lib.lx_find("%%%"); });
    EXPECT_EQ(answer, 1.0);
    expect_untouched(host, "lx_get_result_count()",
                     [&] { answer = lib.lx_get_result_count(); });
    EXPECT_EQ(answer, 3.0);
    for (const Index& index : INDICES) {
      const char* result = nullptr;
      expect_untouched(host, std::string("lx_get_result(") + index.text + ")",
                       [&] { result = lib.lx_get_result(index.value); });
      EXPECT_NE(result, nullptr) << index.text;
    }
  }
  if (unmasked_not_held_) {
    std::printf("[   NOTE   ] this processor holds no trap enables (they read as 0 once "
                "written): no call could trap, and the flags alone show a fault\n");
  }
}

// The handle-based library's functions that do work, every one under every host state.
TEST_F(FpTrapHostTest, HandleBasedLibraryUnderEveryHostState) {
  ApiLibrary api;
  ASSERT_TRUE(api.open(LEXFIND_API_LIBRARY_PATH)) << api.error();
  TempFile words(lines({"two", "one", "six"}));
  for (const HostState& host : HOST_STATES) {
    lexfind_list* list = nullptr;
    lexfind_list* from_bytes = nullptr;
    lexfind_results* results = nullptr;
    int status = -1;
    expect_untouched(host, "lexfind_list_open(a missing file)",
                     [&] { status = api.list_open("lexfind-no-such-file", &list); });
    EXPECT_EQ(status, LEXFIND_ERROR_NOT_FOUND);
    expect_untouched(host, "lexfind_list_open(a word list)",
                     [&] { status = api.list_open(words.path().c_str(), &list); });
    ASSERT_EQ(status, LEXFIND_OK);
    expect_untouched(host, "lexfind_list_from_bytes",
                     [&] { status = api.list_from_bytes("cat\n", 4, &from_bytes); });
    EXPECT_EQ(status, LEXFIND_OK);
    expect_untouched(host, "lexfind_results_create", [&] { status = api.results_create(&results); });
    ASSERT_EQ(status, LEXFIND_OK);
    expect_untouched(host, "lexfind_find", [&] { status = api.find(list, "%%%", 3, results); });
    EXPECT_EQ(status, LEXFIND_OK);
    std::size_t counted = 0;
    expect_untouched(host, "lexfind_count", [&] { status = api.count(list, "*o*", 3, &counted); });
    EXPECT_EQ(counted, 2u);
    expect_untouched(host, "lexfind_results_text",
                     [&] { status = api.results_text(results, nullptr, nullptr, &counted); });
    EXPECT_EQ(counted, 3u);
    expect_untouched(host, "lexfind_results_words",
                     [&] { status = api.results_words(results, nullptr, &counted); });
    expect_untouched(host, "lexfind_results_lines",
                     [&] { status = api.results_lines(results, nullptr, &counted); });
    expect_untouched(host, "lexfind_results_free, lexfind_list_close", [&] {
      api.results_free(results);
      api.list_close(list);
      api.list_close(from_bytes);
    });
  }
}

// The library for hosts that pass doubles and strings: every export, under every host state, with
// every kind of number wherever it takes one (a list, a line, an index, a letter position) and with
// arguments it refuses, which take other paths (the error texts).
TEST_F(FpTrapHostTest, QueryLibraryUnderEveryHostState) {
  QueryLibrary query;
  ASSERT_TRUE(query.open(LEXFIND_QUERY_LIBRARY_PATH)) << query.error();
  TempFile words("two;1\none;2\nsix\n");
  for (const HostState& host : HOST_STATES) {
    double answer = -2;
    double list = 0;
    expect_untouched(host, "lxq_open(NULL)", [&] { answer = query.lxq_open(nullptr, ""); });
    EXPECT_EQ(answer, 0.0);
    expect_untouched(host, "lxq_open(a missing file)",
                     [&] { answer = query.lxq_open("lexfind-no-such-file", ""); });
    EXPECT_EQ(answer, 0.0);
    expect_untouched(host, "lxq_open(a scored list without a default)",
                     [&] { answer = query.lxq_open(words.path().c_str(), "scored"); });
    EXPECT_EQ(answer, 0.0);
    expect_untouched(host, "lxq_open(a scored list)", [&] {
      list = query.lxq_open(words.path().c_str(), "scored;default-score=-5");
    });
    EXPECT_GE(list, 1.0);
    expect_untouched(host, "lxq_open_text(a bad option)",
                     [&] { answer = query.lxq_open_text("cat\n", "default-score=1e9"); });
    EXPECT_EQ(answer, 0.0);
    double folded = 0;
    expect_untouched(host, "lxq_open_text(fold-case)",
                     [&] { folded = query.lxq_open_text("Cat\n", "fold-case"); });
    EXPECT_GE(folded, 1.0);
    expect_untouched(host, "lxq_find", [&] {
      answer = query.lxq_find(list, "%%%", "extended;by-score;min-score=-5;limit=2");
    });
    EXPECT_EQ(answer, 2.0);
    expect_untouched(host, "lxq_find(a refused pattern)",
                     [&] { answer = query.lxq_find(list, "t[o", "extended"); });
    EXPECT_EQ(answer, -1.0);
    expect_untouched(host, "lxq_count", [&] { answer = query.lxq_count(folded, "c%t", ""); });
    EXPECT_EQ(answer, 1.0);
    expect_untouched(host, "lxq_letters",
                     [&] { answer = query.lxq_letters(list, "%%%", "min-score=0"); });
    EXPECT_EQ(answer, 2.0);
    expect_untouched(host, "lxq_result_count", [&] { answer = query.lxq_result_count(); });
    EXPECT_EQ(answer, 2.0);
    expect_untouched(host, "lxq_letter_positions",
                     [&] { answer = query.lxq_letter_positions(); });
    EXPECT_EQ(answer, 3.0);
    expect_untouched(host, "lxq_exclude_add", [&] { answer = query.lxq_exclude_add("fp", 2); });
    EXPECT_EQ(answer, 1.0);
    expect_untouched(host, "lxq_exclude_count", [&] { answer = query.lxq_exclude_count("fp"); });
    EXPECT_EQ(answer, 1.0);
    expect_untouched(host, "lxq_exclude_add(a bad name)",
                     [&] { answer = query.lxq_exclude_add("f p", 2); });
    EXPECT_EQ(answer, 0.0);
    expect_untouched(host, "lxq_exclude_clear", [&] { answer = query.lxq_exclude_clear("fp"); });
    EXPECT_EQ(answer, 1.0);
    for (const Index& index : INDICES) {
      const std::string of = std::string("(") + index.text + ")";
      const char* result = nullptr;
      expect_untouched(host, "lxq_result" + of, [&] { result = query.lxq_result(index.value); });
      EXPECT_NE(result, nullptr) << index.text;
      expect_untouched(host, "lxq_result_score" + of,
                       [&] { query.lxq_result_score(index.value); });
      expect_untouched(host, "lxq_result_line" + of, [&] { query.lxq_result_line(index.value); });
      expect_untouched(host, "lxq_letter_count" + of,
                       [&] { query.lxq_letter_count(index.value, "t"); });
      expect_untouched(host, "lxq_size" + of, [&] { query.lxq_size(index.value); });
      expect_untouched(host, "lxq_has_scores" + of, [&] { query.lxq_has_scores(index.value); });
      expect_untouched(host, "lxq_score(list, line " + of + ")",
                       [&] { query.lxq_score(list, index.value); });
      expect_untouched(host, "lxq_count" + of, [&] { query.lxq_count(index.value, "%", ""); });
      expect_untouched(host, "lxq_exclude_remove" + of,
                       [&] { query.lxq_exclude_remove("fp", index.value); });
    }
    const char* why = nullptr;
    expect_untouched(host, "lxq_error", [&] { why = query.lxq_error(); });
    EXPECT_NE(why, nullptr);
    expect_untouched(host, "lxq_close", [&] {
      answer = query.lxq_close(list) + query.lxq_close(folded);
    });
    EXPECT_EQ(answer, 2.0);
  }
}

}  // namespace
