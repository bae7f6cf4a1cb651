// api/exports.cpp: the four exports. Each catches everything: an exception that reached the host
// would take the host down. The two that reach the system (the file, the memory status, the
// allocator) run under HostFlagsKept, with every floating-point exception masked and the host's
// state put back on return; the two readers call nothing and raise no flag, and a host reads
// its results through them one at a time, so they go without.
#include <cstdint>

#include "api/host_fp_state.h"
#include "api/host_values.h"
#include "api/library_state.h"
#include "lexfind.h"

using namespace lexfind;

extern "C" LEXFIND_EXPORT double LEXFIND_CALL lx_load(const char* path) {
  const HostFlagsKept kept;
  try {
    if (path == nullptr) return HOST_FALSE;
    const std::string path_copy = copy_host_string(path);
    return to_host_truth(load_word_list(g_word_index, path_copy.c_str()));
  } catch (...) {
    // Out of memory: the new list was being built aside, so the earlier one is still in place.
    return HOST_FALSE;
  }
}

extern "C" LEXFIND_EXPORT double LEXFIND_CALL lx_find(const char* pattern) {
  const HostFlagsKept kept;
  try {
    const std::string pattern_copy = pattern == nullptr ? std::string() : copy_host_string(pattern);
    // A search that runs out of memory leaves the earlier results, and every pointer into them,
    // valid.
    g_results.refill(g_word_index, pattern_copy);
    return HOST_TRUE;
  } catch (...) {
    return HOST_FALSE;
  }
}

// Neither reader allocates or throws.
extern "C" LEXFIND_EXPORT double LEXFIND_CALL lx_get_result_count(void) {
  return static_cast<double>(static_cast<std::uint32_t>(g_results.size()));
}

extern "C" LEXFIND_EXPORT const char* LEXFIND_CALL lx_get_result(double index) {
  const std::uint32_t position = to_position(index);
  if (position < g_results.size()) return g_results.c_str(position);
  return empty_result;
}
