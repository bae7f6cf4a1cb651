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
 *
 * Patterns and the order of results: the opening comment of lexfind_api.h, beside this header,
 * says what a pattern matches and in which order the results come; the four exports list the
 * same words in the same order.
 *
 * Word lists: every LF-ended line is a word, empty lines included; CR bytes are dropped wherever
 * they stand (CRLF files work); the bytes after the last LF are not a word. Other bytes stay in
 * the word as they are, but only the letters a to z are indexed. The file is measured, read with
 * one request, and must then be at its end: a file whose bytes do not match its size, more of
 * them (files under /proc, which measure 0 bytes, /dev/zero, a file still being written) or fewer
 * (files under /sys), gives 0.0 and keeps the earlier list rather than load a part of itself or
 * nothing. So does a directory, on every platform. A load that would take more than half the
 * memory the process can have, or a file of 4 GiB or more, is refused the same way, before the
 * memory is taken.
 *
 * Paths on Windows: lx_load tries the path's bytes first as the C runtime reads them (the ANSI
 * code page); when no file opens under them and they are valid UTF-8 with a non-ASCII character,
 * it opens the file under the name they spell in UTF-8. A host may hand over either form.
 *
 * Floating point: no call traps, raises or clears an exception flag, or changes a control
 * (rounding, precision, masks), for any argument (NaN, signalling NaN, infinities, 1e300,
 * negative, fractional), and none depends on the controls: a host may unmask every exception,
 * inexact included. This holds for the x87 unit and SSE on x86 and for FPCR and FPSR on 64-bit
 * ARM. lx_get_result converts an index from the bits of its double with integer steps only.
 * lx_load and lx_find reach the system (the file, the memory status, the allocator), which may
 * raise a flag: they mask every exception while they run, and on the way out put the host's
 * controls and flags back exactly as they found them.
 */
#ifndef LEXFIND_H
#define LEXFIND_H

/* The release this header belongs to, MAJOR.MINOR.PATCH (CHANGELOG.md says what each changed).
 * The build takes its version from these lines, and every package from the build: the string
 * must spell the three numbers. */
#define LEXFIND_VERSION_MAJOR 1
#define LEXFIND_VERSION_MINOR 2
#define LEXFIND_VERSION_PATCH 0
#define LEXFIND_VERSION_STRING "1.2.0"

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
