/* lexfind_api.h: lexfind's handle-based C interface, the whole of the library lexfind_api
 * (liblexfind_api.so, lexfind_api.dll).
 *
 * A word list is an object: open one from a file or from its bytes in memory, search it with a
 * pattern into a result object that the caller owns, and read the results back in one piece, or
 * one word at a time. A program may keep any number of lists and result objects. The four-export
 * library lexfind (lexfind.h) answers the same patterns with the same words in the same order,
 * through one list and one result list per process.
 *
 *   lexfind_list* list = NULL;
 *   lexfind_results* results = NULL;
 *   if (lexfind_list_open("/usr/share/dict/words", &list) != LEXFIND_OK) return 1;
 *   lexfind_results_create(&results);
 *   if (lexfind_find(list, "c%t", LEXFIND_NUL_TERMINATED, results) == LEXFIND_OK) {
 *     const char* const* words; size_t count;
 *     lexfind_results_words(results, &words, &count);
 *     for (size_t i = 0; i < count; ++i) puts(words[i]);
 *   }
 *   lexfind_results_free(results);
 *   lexfind_list_close(list);
 *
 * Word lists. Every LF-ended line is a word, empty lines included; CR bytes are dropped wherever
 * they stand; the bytes after the last LF are not a word. Other bytes stay in the word as they
 * are, but only the letters a to z are indexed.
 *
 * Patterns. A pattern is bytes, and each byte means:
 *
 *   "a" to "z"             that letter
 *   "%"                    any one letter
 *   "*" as the last byte   the match may run on to the end of the word
 *   "*" as the first byte  the match may begin at any letter of the word
 *   any other byte         ignored: uppercase letters, digits, an inner "*", a NUL byte inside
 *                          a pattern given with its length
 *
 * Only the letters a to z of a word take part, on the word's side as on the pattern's: the word
 * "ca-t" is found by "cat" (and "ca-t" finds "cat"), and a word whose first byte is not a letter
 * ("Cats", "3d") is found only through a pattern with a leading "*". For example:
 *
 *   "cat", "c%t"   the words whose letters are exactly that (c, any one letter, t)
 *   "ca*"          the words that begin with ca
 *   "*ing"         the words that end with ing
 *   "*an*"         the words that contain an (once per place it begins, repeats next to each
 *                  other dropped)
 *   "*", "**"      every word whose first byte is a letter
 *
 * Order of results: by the number of letters of the part of the word that matched (for "ca*" the
 * whole word; for "*an*" the part from the match to the end), then alphabetically by that part,
 * then by position in the word list.
 *
 * Calls. Every call answers with a value and raises nothing into the caller: a status, LEXFIND_OK
 * or a reason, where a call can fail. Handles are checked: NULL, or a handle of the other kind,
 * gives LEXFIND_ERROR_ARGUMENT (or 0, or NULL, from a reader). A handle used after it was freed
 * is the caller's fault, as with free(); the language packages make that impossible. No call
 * raises a floating-point exception flag or changes the floating-point control state.
 *
 * Threads. A list never changes once open: any number of threads may search one list at the same
 * time, each into a result object of its own. A result object is used by one thread at a time.
 * Closing a list while another thread searches it is the caller's fault.
 */
#ifndef LEXFIND_API_H
#define LEXFIND_API_H

#include <stddef.h>
#include <stdint.h>

#include "lexfind_export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A loaded word list. Immutable; freed by lexfind_list_close. */
typedef struct lexfind_list lexfind_list;
/* The words one search listed. Owned by the caller; freed by lexfind_results_free. */
typedef struct lexfind_results lexfind_results;

/* Statuses. A call that fails changes none of its outputs, except that an output handle is set
 * to NULL. */
#define LEXFIND_OK 0
#define LEXFIND_ERROR_ARGUMENT 1  /* NULL, or a handle of the other kind, where one was needed */
#define LEXFIND_ERROR_NOT_FOUND 2 /* no file under that path */
#define LEXFIND_ERROR_ACCESS 3    /* the file may not be read (permissions) */
#define LEXFIND_ERROR_DIRECTORY 4 /* the path names a directory */
/* not read in full: it gave fewer or more bytes than its size (not a regular file, or one being
 * written), or the read failed */
#define LEXFIND_ERROR_READ 5
#define LEXFIND_ERROR_TOO_LARGE 6 /* a list of 4 GiB or more: word and node numbers are 32-bit */
/* memory ran out, or the list's index would take more than half the memory the process can have */
#define LEXFIND_ERROR_MEMORY 7

/* Pattern lengths: the pattern ends at its first NUL byte. The largest size_t, spelt without a
 * C-style cast in C++ (which -Wold-style-cast refuses in a program's own build) and without
 * SIZE_MAX (which the C library's stdint.h of older systems hides from C++). */
#ifdef __cplusplus
#define LEXFIND_NUL_TERMINATED (static_cast<size_t>(-1))
#else
#define LEXFIND_NUL_TERMINATED ((size_t)-1)
#endif

/* The library's version, "major.minor.patch". A static string. */
LEXFIND_EXPORT const char* LEXFIND_CALL lexfind_version(void);

/* What a status means, in a few English words ("no such file"); "unknown status" for a number
 * that is none. A static string. */
LEXFIND_EXPORT const char* LEXFIND_CALL lexfind_status_text(int status);

/* Opens the word list in the file at `path` (NUL-terminated bytes; on Windows the C runtime's
 * narrow name, or UTF-8 where that names no file). The file is read whole and closed before the
 * call returns. On LEXFIND_OK, *list is the new list; on failure it is NULL. */
LEXFIND_EXPORT int LEXFIND_CALL lexfind_list_open(const char* path, lexfind_list** list);

/* Opens the word list whose bytes are the `size` bytes at `bytes` (a list kept in a game's
 * archive, or fetched): the same words a file of those bytes gives. The bytes are copied; the
 * caller may free them when the call returns. `bytes` may be NULL when `size` is 0. */
LEXFIND_EXPORT int LEXFIND_CALL lexfind_list_from_bytes(const void* bytes, size_t size,
                                                        lexfind_list** list);

/* The number of words (lines) in the list; 0 for NULL. */
LEXFIND_EXPORT size_t LEXFIND_CALL lexfind_list_size(const lexfind_list* list);

/* The word on line `line` of the list (0 first, as lexfind_results_lines counts lines), every line
 * a word, in file order: NUL-terminated, and its length in bytes in *length when `length` is not
 * NULL (a word may hold a NUL byte of its own: the length counts it). NULL, and length 0, past the
 * end or for NULL. The string belongs to the list and stays valid, and unchanged, until the list
 * is closed. */
LEXFIND_EXPORT const char* LEXFIND_CALL lexfind_list_word(const lexfind_list* list, size_t line,
                                                          size_t* length);

/* Frees the list. Result objects filled from it stay readable. NULL: nothing happens. */
LEXFIND_EXPORT void LEXFIND_CALL lexfind_list_close(lexfind_list* list);

/* A new, empty result object in *results (NULL on failure). */
LEXFIND_EXPORT int LEXFIND_CALL lexfind_results_create(lexfind_results** results);

/* Frees the result object and every string it handed out. NULL: nothing happens. */
LEXFIND_EXPORT void LEXFIND_CALL lexfind_results_free(lexfind_results* results);

/* Searches `list` for `pattern` (`length` bytes, or LEXFIND_NUL_TERMINATED) and makes the words
 * it lists, in order, the contents of `results`, replacing what it held. On failure `results`
 * keeps its earlier contents. A NULL pattern with length 0 is the empty pattern. */
LEXFIND_EXPORT int LEXFIND_CALL lexfind_find(const lexfind_list* list, const char* pattern,
                                             size_t length, lexfind_results* results);

/* How many words lexfind_find would list for the same pattern, into *count, without making the
 * list. */
LEXFIND_EXPORT int LEXFIND_CALL lexfind_count(const lexfind_list* list, const char* pattern,
                                              size_t length, size_t* count);

/* The number of words in `results`; 0 for NULL. */
LEXFIND_EXPORT size_t LEXFIND_CALL lexfind_results_count(const lexfind_results* results);

/* Word `index` of `results` (0 first), NUL-terminated, and its length in bytes in *length when
 * `length` is not NULL (a word may hold a NUL byte of its own: the length counts it). NULL, and
 * length 0, past the end. The string stays valid, and unchanged, until `results` is filled again
 * or freed. */
LEXFIND_EXPORT const char* LEXFIND_CALL lexfind_results_word(const lexfind_results* results,
                                                             size_t index, size_t* length);

/* Every word of `results` as an array of *count pointers, in order, each to its word's own
 * NUL-terminated bytes (no copy is made; lexfind_results_word gives the length of a word that
 * holds a NUL byte of its own). Either output may be NULL. Made on the first call after a search
 * (LEXFIND_ERROR_MEMORY if it cannot be); valid, and unchanged, until `results` is filled again or
 * freed. The way for a C host to read a whole result list. */
LEXFIND_EXPORT int LEXFIND_CALL lexfind_results_words(const lexfind_results* results,
                                                      const char* const** words, size_t* count);

/* Each word of `results` as its line in the list it was found in (0 for the first line; every
 * line counts, empty ones too): an array of *count numbers, in the order of the words. Either
 * output may be NULL. Made on the first call after a search (LEXFIND_ERROR_MEMORY if it cannot
 * be); valid, and unchanged, until `results` is filled again or freed. The way for a binding that
 * keeps an object per word of a list (a string made once, on first use) to hand over a whole
 * result list without copying a byte. */
LEXFIND_EXPORT int LEXFIND_CALL lexfind_results_lines(const lexfind_results* results,
                                                      const uint32_t** lines, size_t* count);

/* Every word of `results` in one piece, copied: *text holds the words in order, each followed by a
 * NUL; word i starts at (*offsets)[i] and is (*offsets)[i + 1] - (*offsets)[i] - 1 bytes long;
 * *offsets has *count + 1 entries, the last one the size of *text. Any of the three outputs may
 * be NULL. Made on the first call after a search; valid, and unchanged, until `results` is filled
 * again or freed. The way for a binding to take a whole result list across its boundary in one
 * step (a copy of the buffer, one decoding and one split). */
LEXFIND_EXPORT int LEXFIND_CALL lexfind_results_text(lexfind_results* results, const char** text,
                                                     const size_t** offsets, size_t* count);

#ifdef __cplusplus
}
#endif

#endif /* LEXFIND_API_H */
