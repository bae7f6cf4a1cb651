// api/lexfind_api.cpp: the handle-based interface (lexfind_api.h). A list is a WordIndex that no
// call changes once it is open, so searches of one list from several threads need no lock; a
// result object is a HandleResults. Every function checks its handles, catches everything and
// answers with a status: an exception that reached the caller would take its process down.
//
// Tested by tests/api_library_test.cpp (the library loaded by name, as a host does), and by the
// fuzz target tests/fuzz/fuzz_search.cpp against the four exports.
#include "lexfind_api.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "api/handle_results.h"
#include "api/host_fp_state.h"
#include "index/word_index.h"
#include "lexfind.h"  // the version
#include "search/pattern_search.h"

using namespace lexfind;

// A handle's first field says what it is: a handle of the other kind, or one whose object was
// freed and not yet reused, is refused instead of read as the wrong object.
constexpr std::uint32_t LIST_TAG = 0x7473696c;     // "list"
constexpr std::uint32_t RESULTS_TAG = 0x73746c72;  // "rlts"

struct lexfind_list {
  std::uint32_t tag = LIST_TAG;
  WordIndex index;
};

struct lexfind_results {
  std::uint32_t tag = RESULTS_TAG;
  HandleResults list;
};

namespace {

bool is_list(const lexfind_list* list) { return list != nullptr && list->tag == LIST_TAG; }
bool is_results(const lexfind_results* results) {
  return results != nullptr && results->tag == RESULTS_TAG;
}

int status_of(ReadStatus status) {
  switch (status) {
    case ReadStatus::OK:
      return LEXFIND_OK;
    case ReadStatus::NOT_FOUND:
      return LEXFIND_ERROR_NOT_FOUND;
    case ReadStatus::ACCESS_DENIED:
      return LEXFIND_ERROR_ACCESS;
    case ReadStatus::IS_DIRECTORY:
      return LEXFIND_ERROR_DIRECTORY;
    case ReadStatus::READ_FAILED:
      return LEXFIND_ERROR_READ;
    case ReadStatus::TOO_LARGE:
      return LEXFIND_ERROR_TOO_LARGE;
  }
  return LEXFIND_ERROR_READ;
}

// Opens a list with `load` (a ReadStatus(WordIndex&)) when `source_given` (the path or the bytes
// are there); *list is the new list, or NULL.
template <class Load>
int open_list(bool source_given, lexfind_list** list, Load load) {
  const HostFlagsKept flags_kept;  // a load calls the system, which may raise a flag
  if (list == nullptr) return LEXFIND_ERROR_ARGUMENT;
  *list = nullptr;
  if (!source_given) return LEXFIND_ERROR_ARGUMENT;
  try {
    auto opened = std::make_unique<lexfind_list>();
    const int status = status_of(load(opened->index));
    if (status == LEXFIND_OK) *list = opened.release();
    return status;
  } catch (...) {
    // Only memory can run out: the list is refused whole.
    return LEXFIND_ERROR_MEMORY;
  }
}

// The pattern's bytes: `length` of them, or up to the NUL. False for a NULL pattern with bytes.
bool pattern_text(const char* pattern, std::size_t length, std::string& text) {
  if (pattern == nullptr) {
    if (length != 0 && length != LEXFIND_NUL_TERMINATED) return false;
    text.clear();
    return true;
  }
  text.assign(pattern, length == LEXFIND_NUL_TERMINATED ? std::strlen(pattern) : length);
  return true;
}

}  // namespace

extern "C" {

LEXFIND_EXPORT const char* LEXFIND_CALL lexfind_version(void) { return LEXFIND_VERSION_STRING; }

LEXFIND_EXPORT const char* LEXFIND_CALL lexfind_status_text(int status) {
  switch (status) {
    case LEXFIND_OK:
      return "success";
    case LEXFIND_ERROR_ARGUMENT:
      return "bad argument";
    case LEXFIND_ERROR_NOT_FOUND:
      return "no such file";
    case LEXFIND_ERROR_ACCESS:
      return "permission denied";
    case LEXFIND_ERROR_DIRECTORY:
      return "is a directory";
    case LEXFIND_ERROR_READ:
      return "not read in full";
    case LEXFIND_ERROR_TOO_LARGE:
      return "word list too large (4 GiB or more)";
    case LEXFIND_ERROR_MEMORY:
      return "out of memory";
    default:
      return "unknown status";
  }
}

LEXFIND_EXPORT int LEXFIND_CALL lexfind_list_open(const char* path, lexfind_list** list) {
  return open_list(path != nullptr, list, [path](WordIndex& index) {
    const std::string path_copy(path);  // the caller may free its buffer once the call returns
    return load_word_file(index, path_copy.c_str());
  });
}

LEXFIND_EXPORT int LEXFIND_CALL lexfind_list_from_bytes(const void* bytes, std::size_t size,
                                                        lexfind_list** list) {
  return open_list(bytes != nullptr || size == 0, list, [bytes, size](WordIndex& index) {
    return load_word_bytes(index, static_cast<const char*>(bytes), size);
  });
}

LEXFIND_EXPORT std::size_t LEXFIND_CALL lexfind_list_size(const lexfind_list* list) {
  return is_list(list) && list->index.words ? list->index.words->size() : 0;
}

LEXFIND_EXPORT const char* LEXFIND_CALL lexfind_list_word(const lexfind_list* list,
                                                          std::size_t line, std::size_t* length) {
  const bool inside = lexfind_list_size(list) > line;
  const WordText* const words = inside ? list->index.words.get() : nullptr;
  const WordId word = static_cast<WordId>(line);  // a line below the size fits in 32 bits
  if (length != nullptr) *length = inside ? words->length(word) : 0;
  return inside ? words->c_str(word) : nullptr;
}

LEXFIND_EXPORT void LEXFIND_CALL lexfind_list_close(lexfind_list* list) {
  if (!is_list(list)) return;
  list->tag = 0;
  delete list;
}

LEXFIND_EXPORT int LEXFIND_CALL lexfind_results_create(lexfind_results** results) {
  const HostFlagsKept flags_kept;
  if (results == nullptr) return LEXFIND_ERROR_ARGUMENT;
  *results = new (std::nothrow) lexfind_results();
  return *results != nullptr ? LEXFIND_OK : LEXFIND_ERROR_MEMORY;
}

LEXFIND_EXPORT void LEXFIND_CALL lexfind_results_free(lexfind_results* results) {
  if (!is_results(results)) return;
  results->tag = 0;
  delete results;
}

LEXFIND_EXPORT int LEXFIND_CALL lexfind_find(const lexfind_list* list, const char* pattern,
                                             std::size_t length, lexfind_results* results) {
  const HostFlagsKept flags_kept;  // memory may be asked of the system
  if (!is_list(list) || !is_results(results)) return LEXFIND_ERROR_ARGUMENT;
  try {
    std::string text;
    if (!pattern_text(pattern, length, text)) return LEXFIND_ERROR_ARGUMENT;
    results->list.refill(list->index, text);  // a search that fails keeps the old results
    return LEXFIND_OK;
  } catch (...) {
    return LEXFIND_ERROR_MEMORY;
  }
}

LEXFIND_EXPORT int LEXFIND_CALL lexfind_count(const lexfind_list* list, const char* pattern,
                                              std::size_t length, std::size_t* count) {
  const HostFlagsKept flags_kept;
  if (!is_list(list) || count == nullptr) return LEXFIND_ERROR_ARGUMENT;
  try {
    std::string text;
    if (!pattern_text(pattern, length, text)) return LEXFIND_ERROR_ARGUMENT;
    *count = count_pattern(list->index, text);
    return LEXFIND_OK;
  } catch (...) {
    return LEXFIND_ERROR_MEMORY;
  }
}

LEXFIND_EXPORT std::size_t LEXFIND_CALL lexfind_results_count(const lexfind_results* results) {
  return is_results(results) ? results->list.size() : 0;
}

LEXFIND_EXPORT const char* LEXFIND_CALL lexfind_results_word(const lexfind_results* results,
                                                             std::size_t index,
                                                             std::size_t* length) {
  const bool inside = is_results(results) && index < results->list.size();
  if (length != nullptr) *length = inside ? results->list.length(index) : 0;
  return inside ? results->list.c_str(index) : nullptr;
}

LEXFIND_EXPORT int LEXFIND_CALL lexfind_results_words(const lexfind_results* results,
                                                      const char* const** words,
                                                      std::size_t* count) {
  const HostFlagsKept flags_kept;  // the array is made on the first call
  if (!is_results(results)) return LEXFIND_ERROR_ARGUMENT;
  try {
    if (words != nullptr) *words = results->list.words();
    if (count != nullptr) *count = results->list.size();
    return LEXFIND_OK;
  } catch (...) {
    return LEXFIND_ERROR_MEMORY;
  }
}

LEXFIND_EXPORT int LEXFIND_CALL lexfind_results_lines(const lexfind_results* results,
                                                      const std::uint32_t** lines,
                                                      std::size_t* count) {
  const HostFlagsKept flags_kept;  // the array is made on the first call
  if (!is_results(results)) return LEXFIND_ERROR_ARGUMENT;
  try {
    if (lines != nullptr) *lines = results->list.lines();
    if (count != nullptr) *count = results->list.size();
    return LEXFIND_OK;
  } catch (...) {
    return LEXFIND_ERROR_MEMORY;
  }
}

LEXFIND_EXPORT int LEXFIND_CALL lexfind_results_text(lexfind_results* results, const char** text,
                                                     const std::size_t** offsets,
                                                     std::size_t* count) {
  const HostFlagsKept flags_kept;
  if (!is_results(results)) return LEXFIND_ERROR_ARGUMENT;
  try {
    const HandleResults::Packed packed = results->list.pack();
    if (text != nullptr) *text = packed.text;
    if (offsets != nullptr) *offsets = packed.offsets;
    if (count != nullptr) *count = results->list.size();
    return LEXFIND_OK;
  } catch (...) {
    return LEXFIND_ERROR_MEMORY;
  }
}

}  // extern "C"
