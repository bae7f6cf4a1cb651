#include "api/library_state.h"

namespace lexfind {

// Defined in one file so that their order of construction is the order of definition.
WordIndex g_word_index;
ResultList g_results;

const char empty_result[1] = "";

}  // namespace lexfind
