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
#include "search/query.h"

using namespace lexfind;

// A handle's first field says what it is: a handle of the other kind, or one whose object was
// freed and not yet reused, is refused instead of read as the wrong object.
constexpr std::uint32_t LIST_TAG = 0x7473696c;     // "list"
constexpr std::uint32_t RESULTS_TAG = 0x73746c72;  // "rlts"
constexpr std::uint32_t QUERY_TAG = 0x79726571;    // "qery"
constexpr std::uint32_t LINES_TAG = 0x73656e6c;    // "lnes"

// The tag must stay the first member of all four handle structs: the is_ checks below read it at
// the start of the object, whichever kind the pointer really leads to.
struct lexfind_list {
  std::uint32_t tag = LIST_TAG;
  WordIndex index;
};

struct lexfind_results {
  std::uint32_t tag = RESULTS_TAG;
  HandleResults list;
};

struct lexfind_query {
  std::uint32_t tag = QUERY_TAG;
  Query query;
  // Borrowed, not owned: freeing the query leaves the lines object alone, and the caller must keep
  // that object alive while the query names it. Only the pointer is kept, so lines added or
  // removed between two searches count in the second.
  const lexfind_lines* excluded = nullptr;
};

struct lexfind_lines {
  std::uint32_t tag = LINES_TAG;
  LineSet lines;
};

namespace {

// The null test comes first, so a NULL handle is refused without being read. The three checks
// below follow the same order.
bool is_list(const lexfind_list* list) { return list != nullptr && list->tag == LIST_TAG; }
bool is_results(const lexfind_results* results) {
  return results != nullptr && results->tag == RESULTS_TAG;
}
bool is_query(const lexfind_query* query) { return query != nullptr && query->tag == QUERY_TAG; }
bool is_lines(const lexfind_lines* lines) { return lines != nullptr && lines->tag == LINES_TAG; }

int status_of(ReadStatus status) {
  // There is no default case, so a compiler that checks switches over an enum can point out an
  // enumerator without a status of its own.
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
    case ReadStatus::NO_SCORE:
      return LEXFIND_ERROR_SCORE;
  }
  // Reached only by a value outside the enumerators. It counts as a failed read, so open_list does
  // not hand out a list for it.
  return LEXFIND_ERROR_READ;
}

// Opens a list with `load` (a ReadStatus(WordIndex&)) when `source_given` (the path or the bytes
// are there); *list is the new list, or NULL.
template <class Load>
int open_list(bool source_given, lexfind_list** list, Load load) {
  const HostFlagsKept flags_kept;  // a load calls the system, which may raise a flag
  // Tested before the line below writes through it. From there on the caller's pointer is NULL
  // until a load has succeeded, so no failure leaves a stale handle in it.
  if (list == nullptr) return LEXFIND_ERROR_ARGUMENT;
  *list = nullptr;
  if (!source_given) return LEXFIND_ERROR_ARGUMENT;
  try {
    // The unique_ptr owns the half-built list while `load` runs. A status other than LEXFIND_OK,
    // or an exception, destroys it on the way out; only success releases it to the caller, who
    // then has to close it.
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
    // A NULL pattern counts as the empty pattern when its length is 0 or LEXFIND_NUL_TERMINATED.
    // With a length of 3, say, it promises bytes that are not there and is refused.
    if (length != 0 && length != LEXFIND_NUL_TERMINATED) return false;
    text.clear();
    return true;
  }
  // With an explicit length the bytes are taken as they are, a NUL among them included: 'a', NUL,
  // 'b' with length 3 gives a text of three bytes, where the NUL-terminated form would stop after
  // the first. The copy may raise std::bad_alloc, which the exported functions turn into a status.
  text.assign(pattern, length == LEXFIND_NUL_TERMINATED ? std::strlen(pattern) : length);
  return true;
}

// The options of an open, read into `options`; false for options outside the rule.
bool load_options(unsigned flags, int separator, std::int32_t default_score, LoadOptions& options) {
  constexpr unsigned KNOWN =
      LEXFIND_OPEN_SCORED | LEXFIND_OPEN_DEFAULT_SCORE | LEXFIND_OPEN_FOLD_CASE;
  // An unknown bit is refused rather than ignored, so a caller learns that an option it asked for
  // has no effect here.
  if ((flags & ~KNOWN) != 0) return false;
  options.scored = (flags & LEXFIND_OPEN_SCORED) != 0;
  options.fold_case = (flags & LEXFIND_OPEN_FOLD_CASE) != 0;
  // The separator and the default score are looked at only for a scored list. Without
  // LEXFIND_OPEN_SCORED any separator passes, and LEXFIND_OPEN_DEFAULT_SCORE is accepted but
  // changes nothing.
  if (options.scored) {
    if (!separator_allowed(separator)) return false;
    options.score_rule.separator = static_cast<unsigned char>(separator);
    options.score_rule.has_default = (flags & LEXFIND_OPEN_DEFAULT_SCORE) != 0;
    options.score_rule.default_score = default_score;
  }
  return true;
}

// Opens a list with `load` (a ReadStatus(WordIndex&, const LoadOptions&, std::size_t& line)) read
// as the options say, where `source_given`; *failed_line the line without a score, else 0.
template <class Load>
int open_list_with(bool source_given, unsigned options, int separator, std::int32_t default_score,
                   lexfind_list** list, std::size_t* failed_line, Load load) {
  if (failed_line != nullptr) *failed_line = 0;
  LoadOptions read;
  if (!load_options(options, separator, default_score, read)) {
    // Bad options return before open_list, which otherwise clears the caller's pointer, so it has
    // to be cleared here as well.
    if (list != nullptr) *list = nullptr;
    return LEXFIND_ERROR_ARGUMENT;
  }
  // Adapts the three-argument `load` to the one-argument form that open_list calls. Capturing the
  // locals by reference works because open_list runs the lambda before it returns and keeps no
  // copy of it.
  return open_list(source_given, list, [&](WordIndex& index) {
    std::size_t line = 0;
    const ReadStatus status = load(index, read, line);
    // Copied out whatever the status is, since the line number matters exactly when the load
    // fails. If `load` throws, this step is skipped and the 0 set above stands.
    if (failed_line != nullptr) *failed_line = line;
    return status;
  });
}

// An overload beside the one for ReadStatus: the type of the argument picks the table.
int status_of(PatternFault fault) {
  switch (fault) {
    case PatternFault::NONE:
      return LEXFIND_OK;
    case PatternFault::BYTE:
      return LEXFIND_ERROR_PATTERN_BYTE;
    case PatternFault::SET:
      return LEXFIND_ERROR_PATTERN_SET;
    case PatternFault::RANGE:
      return LEXFIND_ERROR_PATTERN_RANGE;
    case PatternFault::EMPTY:
      return LEXFIND_ERROR_PATTERN_EMPTY;
    case PatternFault::STAR:
      return LEXFIND_ERROR_PATTERN_STAR;
  }
  // As with the read statuses, a value outside the enumerators still comes out as an error and not
  // as success.
  return LEXFIND_ERROR_PATTERN_BYTE;
}

// The query a search runs: the caller's, its lines left out read now, or the default.
Query query_of(const lexfind_query* query) {
  if (query == nullptr) return Query{};
  // The caller's query is copied, so the search leaves it as it was. The set of excluded lines is
  // not copied, only pointed to, so it must not change while the search runs.
  Query made = query->query;
  made.excluded = query->excluded != nullptr ? &query->excluded->lines : nullptr;
  return made;
}

// The pattern text of a search on `list`, its A..Z folded to a..z where the list folds case and
// the syntax is the first (the richer one reads them as letters itself).
bool search_text(const lexfind_list* list, const char* pattern, std::size_t length,
                 const Query& query, std::string& text) {
  if (!pattern_text(pattern, length, text)) return false;
  // Only the copy in `text` is folded, not the caller's buffer. On a list that folds case the
  // basic pattern "CaT" is searched as "cat"; on any other list it stays "CaT".
  if (!query.extended && list->index.words && list->index.words->folds_case) {
    // The cast to unsigned char keeps bytes from 0x80 up in the range 128 to 255; where char is
    // signed they would otherwise be negative.
    for (char& c : text) c = static_cast<char>(folded(static_cast<unsigned char>(c)));
  }
  return true;
}

// The checks every search with a query makes before it runs: LEXFIND_OK, or why not.
int check_search(const lexfind_list* list, const lexfind_query* query, std::size_t* error_offset) {
  // Cleared first, so every answer that is not about the pattern itself leaves the offset at 0.
  // fault_status sets it later, once a pattern has been found wrong.
  if (error_offset != nullptr) *error_offset = 0;
  // The handles are checked before anything behind them is read; the two tests below depend on
  // that. A NULL query is allowed and means the default one.
  if (!is_list(list) || (query != nullptr && !is_query(query))) return LEXFIND_ERROR_ARGUMENT;
  // The setter has checked this handle too, but the query holds only a pointer to an object that
  // belongs to the caller, so it is checked at each search.
  if (query != nullptr && query->excluded != nullptr && !is_lines(query->excluded))
    return LEXFIND_ERROR_ARGUMENT;
  // This comes before the pattern is looked at: a query that needs scores, run on a list without
  // them, gets LEXFIND_ERROR_NO_SCORES even if its pattern is wrong as well.
  if (query != nullptr && query->query.needs_scores() && !list->index.scores)
    return LEXFIND_ERROR_NO_SCORES;
  return LEXFIND_OK;
}

int fault_status(const PatternError& error, std::size_t* error_offset) {
  // The offset counts bytes of the text that was searched. search_text replaces bytes one for one
  // and neither adds nor drops any, so the same offset holds in the caller's pattern.
  if (error_offset != nullptr) *error_offset = error.offset;
  return status_of(error.fault);
}

}  // namespace

extern "C" {

LEXFIND_EXPORT const char* LEXFIND_CALL lexfind_version(void) { return LEXFIND_VERSION_STRING; }

LEXFIND_EXPORT const char* LEXFIND_CALL lexfind_status_text(int status) {
  // Each text is a string literal, so the caller must not free it. The parameter is a plain int,
  // so any number may arrive; those without a case get the default text.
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
    case LEXFIND_ERROR_SCORE:
      return "a line without a score";
    case LEXFIND_ERROR_NO_SCORES:
      return "the list has no scores";
    case LEXFIND_ERROR_PATTERN_BYTE:
      return "a byte that means nothing in the pattern";
    case LEXFIND_ERROR_PATTERN_SET:
      return "a [ that is never closed";
    case LEXFIND_ERROR_PATTERN_RANGE:
      return "a range that runs backwards";
    case LEXFIND_ERROR_PATTERN_EMPTY:
      return "a set that holds no letter";
    case LEXFIND_ERROR_PATTERN_STAR:
      return "a * where the letters that fit take none";
    default:
      return "unknown status";
  }
}

LEXFIND_EXPORT int LEXFIND_CALL lexfind_list_open(const char* path, lexfind_list** list) {
  // With no options set, the separator and the default score are only placeholders that
  // load_options does not look at. The NULL says that no failed line is wanted.
  return lexfind_list_open_with(path, 0, ';', 0, list, nullptr);
}

LEXFIND_EXPORT int LEXFIND_CALL lexfind_list_from_bytes(const void* bytes, std::size_t size,
                                                        lexfind_list** list) {
  return lexfind_list_from_bytes_with(bytes, size, 0, ';', 0, list, nullptr);
}

LEXFIND_EXPORT std::size_t LEXFIND_CALL lexfind_list_size(const lexfind_list* list) {
  // A refused handle gives 0, the same answer as an empty list.
  return is_list(list) && list->index.words ? list->index.words->size() : 0;
}

LEXFIND_EXPORT const char* LEXFIND_CALL lexfind_list_word(const lexfind_list* list,
                                                          std::size_t line, std::size_t* length) {
  const bool inside = lexfind_list_size(list) > line;
  const WordText* const words = inside ? list->index.words.get() : nullptr;
  const WordId word = static_cast<WordId>(line);  // a line below the size fits in 32 bits
  // The length is written outside the range too, so the caller gets a matching pair: NULL and 0.
  if (length != nullptr) *length = inside ? words->length(word) : 0;
  return inside ? words->c_str(word) : nullptr;
}

LEXFIND_EXPORT void LEXFIND_CALL lexfind_list_close(lexfind_list* list) {
  // NULL, or a handle of another kind, is ignored. Results hold shared pointers of their own to
  // the words and scores they list, so closing the list does not take these from earlier results.
  if (!is_list(list)) return;
  list->tag = 0;
  delete list;
}

LEXFIND_EXPORT int LEXFIND_CALL lexfind_results_create(lexfind_results** results) {
  const HostFlagsKept flags_kept;
  if (results == nullptr) return LEXFIND_ERROR_ARGUMENT;
  *results = new (std::nothrow) lexfind_results();
  // The nothrow form gives NULL when memory runs out, so no try block is needed, and the caller's
  // pointer is then NULL beside the error.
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
    // The default Query is passed only for its syntax: search_text reads nothing of it but
    // `extended`.
    if (!search_text(list, pattern, length, Query{}, text)) return LEXFIND_ERROR_ARGUMENT;
    results->list.refill(list->index, text);  // a search that fails keeps the old results
    return LEXFIND_OK;
  } catch (...) {
    return LEXFIND_ERROR_MEMORY;
  }
}

LEXFIND_EXPORT int LEXFIND_CALL lexfind_count(const lexfind_list* list, const char* pattern,
                                              std::size_t length, std::size_t* count) {
  const HostFlagsKept flags_kept;
  // Needs no result object, so whatever an earlier search listed stays in place. The count is
  // written only on success; after an error the caller's variable still holds its old value.
  if (!is_list(list) || count == nullptr) return LEXFIND_ERROR_ARGUMENT;
  try {
    std::string text;
    if (!search_text(list, pattern, length, Query{}, text)) return LEXFIND_ERROR_ARGUMENT;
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
  // HandleResults::length and c_str do not check the position, so this is the range check for
  // both. The results keep the word's bytes alive until they are refilled or freed, and the
  // pointer should not be used after that.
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
    // words() is const but fills an array inside the object on its first call, so one result
    // object must not be asked from two threads at once, unlike a list. A caller that passes NULL
    // for `words` gets the count without the array being made.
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
    // The array belongs to the results and lasts until the next search refills them. As with the
    // words, it is made only if the caller asks for it.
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
    // Made before any output is written, so running out of memory leaves all three outputs
    // untouched. For the words "cat" and "horse" the text is 10 bytes, each word with its NUL, and
    // the offsets are 0, 4 and 10: one more offset than there are words.
    const HandleResults::Packed packed = results->list.pack();
    if (text != nullptr) *text = packed.text;
    if (offsets != nullptr) *offsets = packed.offsets;
    if (count != nullptr) *count = results->list.size();
    return LEXFIND_OK;
  } catch (...) {
    return LEXFIND_ERROR_MEMORY;
  }
}

LEXFIND_EXPORT int LEXFIND_CALL lexfind_list_open_with(const char* path, unsigned options,
                                                       int separator, std::int32_t default_score,
                                                       lexfind_list** list,
                                                       std::size_t* failed_line) {
  // A NULL path makes open_list return before it calls the lambda, so the std::string below is not
  // built from NULL. The copy is made inside the lambda so that open_list's catch also covers its
  // allocation.
  return open_list_with(path != nullptr, options, separator, default_score, list, failed_line,
                        [path](WordIndex& index, const LoadOptions& read, std::size_t& line) {
                          const std::string path_copy(path);  // the caller may free its buffer
                          return load_word_file(index, path_copy.c_str(), read, line);
                        });
}

LEXFIND_EXPORT int LEXFIND_CALL lexfind_list_from_bytes_with(const void* bytes, std::size_t size,
                                                             unsigned options, int separator,
                                                             std::int32_t default_score,
                                                             lexfind_list** list,
                                                             std::size_t* failed_line) {
  // NULL with size 0 counts as a source that was given, one without bytes; NULL with any other
  // size is refused before the loader runs.
  return open_list_with(
      bytes != nullptr || size == 0, options, separator, default_score, list, failed_line,
      [bytes, size](WordIndex& index, const LoadOptions& read, std::size_t& line) {
        return load_word_bytes(index, static_cast<const char*>(bytes), size, read, line);
      });
}

LEXFIND_EXPORT int LEXFIND_CALL lexfind_list_has_scores(const lexfind_list* list) {
  return is_list(list) && list->index.scores ? 1 : 0;
}

LEXFIND_EXPORT int LEXFIND_CALL lexfind_list_score(const lexfind_list* list, std::size_t line,
                                                   std::int32_t* score) {
  if (!is_list(list) || score == nullptr) return LEXFIND_ERROR_ARGUMENT;
  // Answered before the line is checked, so a list without scores says so whatever line was asked
  // for.
  if (!list->index.scores) return LEXFIND_ERROR_NO_SCORES;
  // Lines count from 0, so the size itself is already outside.
  if (line >= list->index.scores->size()) return LEXFIND_ERROR_ARGUMENT;
  *score = (*list->index.scores)[line];
  return LEXFIND_OK;
}

LEXFIND_EXPORT int LEXFIND_CALL lexfind_query_create(lexfind_query** query) {
  const HostFlagsKept flags_kept;
  if (query == nullptr) return LEXFIND_ERROR_ARGUMENT;
  *query = new (std::nothrow) lexfind_query();
  return *query != nullptr ? LEXFIND_OK : LEXFIND_ERROR_MEMORY;
}

LEXFIND_EXPORT void LEXFIND_CALL lexfind_query_free(lexfind_query* query) {
  if (!is_query(query)) return;
  query->tag = 0;
  delete query;
}

LEXFIND_EXPORT int LEXFIND_CALL lexfind_query_set_syntax(lexfind_query* query, int syntax) {
  if (!is_query(query)) return LEXFIND_ERROR_ARGUMENT;
  // The syntax arrives as a plain int, so any value is possible. One that is not known is refused
  // and the earlier setting stays.
  if (syntax != LEXFIND_SYNTAX_BASIC && syntax != LEXFIND_SYNTAX_EXTENDED)
    return LEXFIND_ERROR_ARGUMENT;
  query->query.extended = syntax == LEXFIND_SYNTAX_EXTENDED;
  return LEXFIND_OK;
}

LEXFIND_EXPORT int LEXFIND_CALL lexfind_query_set_order(lexfind_query* query, int order) {
  if (!is_query(query)) return LEXFIND_ERROR_ARGUMENT;
  if (order != LEXFIND_ORDER_PATTERN && order != LEXFIND_ORDER_SCORE) return LEXFIND_ERROR_ARGUMENT;
  query->query.by_score = order == LEXFIND_ORDER_SCORE;
  return LEXFIND_OK;
}

LEXFIND_EXPORT int LEXFIND_CALL lexfind_query_set_min_score(lexfind_query* query, int has_minimum,
                                                            std::int32_t score) {
  if (!is_query(query)) return LEXFIND_ERROR_ARGUMENT;
  // A separate flag says whether there is a minimum, because every 32-bit score, 0 and negatives
  // included, can serve as one. With has_minimum 0 the score is stored but the flag marks it as
  // not in use.
  query->query.has_min_score = has_minimum != 0;
  query->query.min_score = score;
  return LEXFIND_OK;
}

LEXFIND_EXPORT int LEXFIND_CALL lexfind_query_set_limit(lexfind_query* query, std::size_t limit) {
  if (!is_query(query)) return LEXFIND_ERROR_ARGUMENT;
  query->query.limit = limit;
  return LEXFIND_OK;
}

LEXFIND_EXPORT int LEXFIND_CALL lexfind_query_set_excluded(lexfind_query* query,
                                                           const lexfind_lines* lines) {
  // NULL is accepted and takes the exclusion away. Use it, or name another set, before freeing the
  // lines object that the query points to.
  if (!is_query(query) || (lines != nullptr && !is_lines(lines))) return LEXFIND_ERROR_ARGUMENT;
  query->excluded = lines;
  return LEXFIND_OK;
}

LEXFIND_EXPORT int LEXFIND_CALL lexfind_lines_create(lexfind_lines** lines) {
  const HostFlagsKept flags_kept;
  if (lines == nullptr) return LEXFIND_ERROR_ARGUMENT;
  *lines = new (std::nothrow) lexfind_lines();
  return *lines != nullptr ? LEXFIND_OK : LEXFIND_ERROR_MEMORY;
}

LEXFIND_EXPORT void LEXFIND_CALL lexfind_lines_free(lexfind_lines* lines) {
  if (!is_lines(lines)) return;
  lines->tag = 0;
  delete lines;
}

LEXFIND_EXPORT int LEXFIND_CALL lexfind_lines_add(lexfind_lines* lines, std::size_t line) {
  const HostFlagsKept flags_kept;
  if (!is_lines(lines) || line > UINT32_MAX) return LEXFIND_ERROR_ARGUMENT;
  try {
    lines->lines.add(static_cast<std::uint32_t>(line));
    return LEXFIND_OK;
  } catch (...) {
    return LEXFIND_ERROR_MEMORY;
  }
}

LEXFIND_EXPORT int LEXFIND_CALL lexfind_lines_remove(lexfind_lines* lines, std::size_t line) {
  if (!is_lines(lines)) return LEXFIND_ERROR_ARGUMENT;
  // A line above 32 bits cannot be in the set, as lexfind_lines_add refuses it, so removing it
  // succeeds with nothing to do. Without the test the cast would remove some other line.
  if (line <= UINT32_MAX) lines->lines.remove(static_cast<std::uint32_t>(line));
  return LEXFIND_OK;
}

LEXFIND_EXPORT int LEXFIND_CALL lexfind_lines_clear(lexfind_lines* lines) {
  if (!is_lines(lines)) return LEXFIND_ERROR_ARGUMENT;
  lines->lines.clear();
  return LEXFIND_OK;
}

LEXFIND_EXPORT std::size_t LEXFIND_CALL lexfind_lines_count(const lexfind_lines* lines) {
  return is_lines(lines) ? lines->lines.count : 0;
}

LEXFIND_EXPORT int LEXFIND_CALL lexfind_search(const lexfind_list* list, const char* pattern,
                                               std::size_t length, const lexfind_query* query,
                                               lexfind_results* results,
                                               std::size_t* error_offset) {
  const HostFlagsKept flags_kept;
  const int checked = check_search(list, query, error_offset);
  if (checked != LEXFIND_OK) return checked;
  if (!is_results(results)) return LEXFIND_ERROR_ARGUMENT;
  try {
    const Query run = query_of(query);
    std::string text;
    if (!search_text(list, pattern, length, run, text)) return LEXFIND_ERROR_ARGUMENT;
    // The spare buffer is moved out of the results and the search fills it, while the list they
    // hold now stays where it is. If the search fails only the spare is lost, and a later search
    // starts with an empty one.
    QueryListing listed = run_query(list->index, text, run, results->list.take_spare());
    // Tested before the refill, so a wrong pattern leaves the earlier results and the pointers
    // into them as they were.
    if (listed.error) return fault_status(listed.error, error_offset);
    results->list.refill(list->index, std::move(listed.listing));
    return LEXFIND_OK;
  } catch (...) {
    return LEXFIND_ERROR_MEMORY;
  }
}

LEXFIND_EXPORT int LEXFIND_CALL lexfind_search_count(const lexfind_list* list, const char* pattern,
                                                     std::size_t length, const lexfind_query* query,
                                                     std::size_t* count,
                                                     std::size_t* error_offset) {
  const HostFlagsKept flags_kept;
  const int checked = check_search(list, query, error_offset);
  if (checked != LEXFIND_OK) return checked;
  if (count == nullptr) return LEXFIND_ERROR_ARGUMENT;
  try {
    const Query run = query_of(query);
    std::string text;
    if (!search_text(list, pattern, length, run, text)) return LEXFIND_ERROR_ARGUMENT;
    // Counted into a local first, so neither a wrong pattern nor a lack of memory changes the
    // caller's count.
    std::size_t counted = 0;
    const PatternError error = count_query(list->index, text, run, counted);
    if (error) return fault_status(error, error_offset);
    *count = counted;
    return LEXFIND_OK;
  } catch (...) {
    return LEXFIND_ERROR_MEMORY;
  }
}

LEXFIND_EXPORT int LEXFIND_CALL lexfind_letters(const lexfind_list* list, const char* pattern,
                                                std::size_t length, const lexfind_query* query,
                                                lexfind_results* results,
                                                std::size_t* error_offset) {
  const HostFlagsKept flags_kept;
  const int checked = check_search(list, query, error_offset);
  if (checked != LEXFIND_OK) return checked;
  if (!is_results(results)) return LEXFIND_ERROR_ARGUMENT;
  try {
    const Query run = query_of(query);
    std::string text;
    if (!search_text(list, pattern, length, run, text)) return LEXFIND_ERROR_ARGUMENT;
    std::vector<std::uint32_t> counts;
    std::size_t total = 0;
    const PatternError error = letters_query(list->index, text, run, counts, total);
    if (error) return fault_status(error, error_offset);
    // Takes the place of any words listed before: afterwards the results have size 0 and no
    // scores, even if the list searched has them. A wrong pattern returns above and keeps the
    // earlier contents.
    results->list.refill_letters(std::move(counts), total);
    return LEXFIND_OK;
  } catch (...) {
    return LEXFIND_ERROR_MEMORY;
  }
}

LEXFIND_EXPORT int LEXFIND_CALL lexfind_results_letters(const lexfind_results* results,
                                                        const std::uint32_t** counts,
                                                        std::size_t* positions,
                                                        std::size_t* total) {
  if (!is_results(results)) return LEXFIND_ERROR_ARGUMENT;
  // The counts lie in rows of 26, one row a position: 5 positions make 130 counts, and the row of
  // position 2 starts at index 52. After a search for words there are 0 positions, so test that
  // number before reading the counts. Nothing is allocated here, so no try block is needed.
  if (counts != nullptr) *counts = results->list.letter_counts();
  if (positions != nullptr) *positions = results->list.letter_positions();
  if (total != nullptr) *total = results->list.letter_total();
  return LEXFIND_OK;
}

LEXFIND_EXPORT int LEXFIND_CALL lexfind_results_scores(const lexfind_results* results,
                                                       const std::int32_t** scores,
                                                       std::size_t* count) {
  const HostFlagsKept flags_kept;
  if (!is_results(results)) return LEXFIND_ERROR_ARGUMENT;
  // Must come before scores(), which reads through the pointer tested here. Results that were just
  // created, or last filled by lexfind_letters, end here too.
  if (!results->list.has_scores()) return LEXFIND_ERROR_NO_SCORES;
  try {
    // Unlike the words and lines, the array is made even when only the count is wanted, so that
    // call can also run out of memory.
    const std::int32_t* made = results->list.scores();
    if (scores != nullptr) *scores = made;
    if (count != nullptr) *count = results->list.size();
    return LEXFIND_OK;
  } catch (...) {
    return LEXFIND_ERROR_MEMORY;
  }
}

}  // extern "C"
