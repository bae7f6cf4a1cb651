/* lexfind.h: the whole interface of the lexfind library, four functions with C linkage.
 *
 * A host loads a word list (one word per line) with lx_load, runs a pattern with lx_find, and
 * reads the matching words with lx_get_result_count and lx_get_result.
 *
 * Values: numbers are doubles, strings are NUL-terminated bytes passed as they are (no
 * character-set conversion, case folding or trimming). Truth is 1.0 or 0.0. The library copies
 * every string argument before use: the host may free its buffer as soon as a call returns.
 *
 * Calls: one at a time, from one thread at a time. No call raises anything into the host; every
 * call answers with a value. All four use the cdecl convention.
 */
#ifndef LEXFIND_H
#define LEXFIND_H

/* The release this header belongs to, MAJOR.MINOR.PATCH (CHANGELOG.md says what each changed).
 * The build takes its version from these lines, and every package from the build: the string
 * must spell the three numbers. */
#define LEXFIND_VERSION_MAJOR 1
#define LEXFIND_VERSION_MINOR 1
#define LEXFIND_VERSION_PATCH 0
#define LEXFIND_VERSION_STRING "1.1.0"

#include "lexfind_export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Reads the word list at `path`: every LF-ended line is a word (empty lines included), CR bytes
 * are dropped, bytes after the last LF are not a word. Returns 1.0 when the file was read and
 * indexed, 0.0 when it could not be opened or read in full, is a directory, gave more bytes than
 * its size, was too large to index, or `path` is NULL; after 0.0 the word list loaded before
 * stays in place. Leaves the results of the last lx_find as they are. */
LEXFIND_EXPORT double LEXFIND_CALL lx_load(const char* path);

/* Runs `pattern` against the loaded word list and makes its matches the result list, replacing
 * the last one. Returns 1.0 (also when nothing matched: ask lx_get_result_count). A NULL pattern
 * counts as the empty pattern. Returns 0.0 only when memory ran out; the earlier result list then
 * stays as it was. */
LEXFIND_EXPORT double LEXFIND_CALL lx_find(const char* pattern);

/* The number of words in the result list. 0.0 before the first lx_find. */
LEXFIND_EXPORT double LEXFIND_CALL lx_get_result_count(void);

/* The word at position `index` of the result list, 0 for the first. A negative index or NaN
 * counts as 0, a fraction is truncated; a position past the end gives "" (never NULL). No index
 * raises a floating-point exception flag.
 * The string belongs to the library; never write or free it. It stays valid, and unchanged,
 * until the next lx_find or until the library is unloaded; lx_load leaves it valid. */
LEXFIND_EXPORT const char* LEXFIND_CALL lx_get_result(double index);

#ifdef __cplusplus
}
#endif

#endif /* LEXFIND_H */
