// search/find_export.cpp: lx_find, the exported face of search_pattern.
#include "api/host_values.h"
#include "api/lexfind.h"
#include "api/library_state.h"

using namespace lexfind;

extern "C" LX_API double LX_CALL lx_find(const char* pattern) {
  try {
    const std::string pattern_copy = pattern == nullptr ? std::string() : copy_host_string(pattern);
    ResultList found = search_pattern(g_word_index, pattern_copy);
    // The whole search is done before g_results is touched, and the swap cannot fail: a search
    // that runs out of memory leaves the earlier results, and every pointer into them, valid.
    g_results.swap(found);
    return HOST_TRUE;
  } catch (...) {
    return HOST_FALSE;
  }
}
