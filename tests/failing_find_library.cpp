// A stand-in for the library, for the command-line host's test: lx_find fails, as when memory
// runs out, for the pattern "fail", and the result list always holds one word, "stale", which the
// host must not print as the results of a search that failed.
#include <cstring>

#include "lexfind.h"

extern "C" {
LEXFIND_EXPORT double lx_load(const char*) { return 1.0; }
LEXFIND_EXPORT double lx_find(const char* pattern) { return std::strcmp(pattern, "fail") == 0 ? 0.0 : 1.0; }
LEXFIND_EXPORT double lx_get_result_count(void) { return 1.0; }
LEXFIND_EXPORT const char* lx_get_result(double) { return "stale"; }
}
