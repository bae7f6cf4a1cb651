// bench/bench_patterns.h: the benchmark's patterns, one of each kind a host asks for, shared by
// bench/lexfind_bench.cpp and the language packages' benchmarks (through bench/api_host_bench).
#pragma once

namespace lexfind_bench {

inline const char* const PATTERNS[] = {
    "house",     // exact
    "c%t",       // exact with wildcards
    "wor%%",     // exact, two wildcards
    "inter*",    // prefix
    "*ing",      // suffix
    "*ness",     // suffix
    "*tion*",    // contains
    "*qu%%k*",   // contains with wildcards
    "*a*",       // contains, most of the list
    "*",         // every word
    "%%%%%",     // every five-letter word
    "qzxjv",     // no match
};

}  // namespace lexfind_bench
