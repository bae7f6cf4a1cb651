// cold_work: what a query costs cold, counted rather than timed, for scripts/bench to run under
// valgrind's cache simulation (callgrind), where the count does not move with the machine's speed.
//
//   valgrind --tool=callgrind --cache-sim=yes --collect-atstart=no ... cold_work LIBRARY WORDLIST
//     REPS [PATTERN...]
//
// The patterns are the bench's (bench/bench_patterns.h) when none is named. Loads the list through
// LIBRARY's lx_load and runs each pattern once; then, for each pattern,
// REPS times: writes to 64 MiB
// of its own memory, which leaves nothing of the library's in the simulated caches, and runs
// lx_find and reads every result through lx_get_result and strlen, as the bench's timings do,
// with only that counted; then dumps the counts, named by the pattern. What the counts say: the
// instructions, and the lines of code and data read or written that were not in the 32 KiB first
// level caches, all of them fetched from memory in a cold query.
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "bench/bench_patterns.h"
#include "bench/four_exports.h"

namespace {

volatile std::size_t g_sink = 0;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: cold_work LIBRARY WORDLIST REPS [PATTERN...]\n");
    return 2;
  }
  const lexfind_bench::Library lib = lexfind_bench::open_library("cold_work", argv[1]);
  if (lib.load(argv[2]) != 1.0) {
    std::fprintf(stderr, "cold_work: cannot load %s through %s\n", argv[2], argv[1]);
    return 1;
  }
  const int reps = std::atoi(argv[3]);
  std::vector<const char*> patterns(argv + 4, argv + argc);
  if (patterns.empty()) {
    patterns.assign(std::begin(lexfind_bench::PATTERNS), std::end(lexfind_bench::PATTERNS));
  }
  std::vector<char> other(64u << 20);
  // Each pattern once, uncounted: the calls bound, and the result list's arrays grown, as in a
  // host that has searched before.
  for (const char* pattern : patterns) {
    lib.find(pattern);
    if (lib.get_result_count() > 0) g_sink = g_sink + std::strlen(lib.get_result(0.0));
  }
  for (const char* pattern : patterns) {
    for (int r = 0; r < reps; ++r) {
      for (std::size_t k = 0; k < other.size(); k += 64) ++other[k];
      CALLGRIND_TOGGLE_COLLECT;
      lib.find(pattern);
      const std::size_t count = static_cast<std::size_t>(lib.get_result_count());
      std::size_t bytes = 0;
      for (std::size_t i = 0; i < count; ++i) bytes += std::strlen(lib.get_result(static_cast<double>(i)));
      CALLGRIND_TOGGLE_COLLECT;
      g_sink = g_sink + bytes;
    }
    CALLGRIND_DUMP_STATS_AT(pattern);
  }
  return 0;
}
