// api/library_state.h: the library's whole state between calls, two objects of static storage
// duration. They are built empty at load without allocating, in this order, and released in the
// reverse order when the library is unloaded or the process exits.
#pragma once

#include "api/result_list.h"
#include "index/word_index.h"

namespace lexfind {

extern WordIndex g_word_index;  // changed only by lx_load
extern ResultList g_results;    // replaced only by lx_find, read by lx_get_result*

// What lx_get_result returns for a position that selects no result: always this same address.
extern const char empty_result[1];

}  // namespace lexfind
