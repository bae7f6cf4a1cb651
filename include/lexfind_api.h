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

/* ---- Scored lists, query options, the richer syntax and the letters that fit ----
 *
 * Scored lists. A list opened with LEXFIND_OPEN_SCORED reads each line as a word and a score
 * after a separator (";" unless another byte is given: any byte but LF, CR and a to z, a tab or a
 * space among them). A line whose text after its last separator is a signed integer that fits in
 * 32 bits ("-", "+" or neither, then the digits 0 to 9 and nothing else) is the word before that
 * separator, with that score: "cat;50" is the word "cat" with 50. Any other line ("cat", "cat;",
 * "cat;x", "rock;n;roll" with ";") is a word of its own, whole, with the default score when
 * LEXFIND_OPEN_DEFAULT_SCORE is given; without it the open fails with LEXFIND_ERROR_SCORE and
 * names the line, counted from 1. The words are then searched as any list's words are; scores
 * cost 4 bytes a word, and a list opened without them nothing.
 *
 * Case. A list opened with LEXFIND_OPEN_FOLD_CASE indexes the bytes A to Z as the letters a to z,
 * and keeps its words as they stand ("Cat" is found by "cat" and listed as "Cat"); in a pattern
 * searched on such a list, in either syntax, A to Z are the letters a to z too.
 *
 * The richer syntax (LEXFIND_SYNTAX_EXTENDED in a query). A pattern matches a word's letters (its
 * key: the bytes a to z, and A to Z on a list that folds case, the rest passed over) whole, from
 * the first letter to the last, whatever bytes stand before them, and each byte of it means:
 *
 *   "a" to "z", "A" to "Z"   that letter
 *   "%", "?", "."            any one letter
 *   "[abc]", "[a-e]"         one of these letters (ranges and letters may be mixed: "[a-cx]")
 *   "[^abc]", "[!abc]"       any letter but these
 *   "@"                      a vowel: a e i o u
 *   "#"                      a consonant: any of the other 21 letters
 *   "*"                      any number of letters, none included, anywhere and more than once
 *
 * Any other byte, an unclosed "[", a range that runs backwards ("[e-a]") and a set that holds no
 * letter ("[^a-z]") are refused with a status that names the fault and the byte offset where it
 * stands. A word with no letters is never listed; each line is listed at most once. The order: by
 * the number of letters of the word, then alphabetically by them, then by line. "c*t" lists the
 * words from c to t; "%%a%%" the five-letter words whose third letter is a; "*ing" those ending
 * in ing.
 *
 * Query options (a lexfind_query): the syntax; a minimum score (a list with scores only); the
 * order, the syntax's own or by score (highest first, ties in the syntax's own order); a limit,
 * the first k of that order; and lines to leave out (a lexfind_lines the caller keeps and may
 * change between searches). A search with a query lists the words the pattern lists, leaves out
 * those under the minimum score and those on the lines left out, orders them, and keeps the first
 * k. In the pattern's own order the first k are found without listing the rest.
 */

/* Options of lexfind_list_open_with and lexfind_list_from_bytes_with, joined with |. */
#define LEXFIND_OPEN_SCORED 1u        /* lines are word, separator, score */
#define LEXFIND_OPEN_DEFAULT_SCORE 2u /* a line without a score has default_score */
#define LEXFIND_OPEN_FOLD_CASE 4u     /* A to Z are indexed as the letters a to z */

/* Statuses of the calls below. */
#define LEXFIND_ERROR_SCORE 8          /* a line of a scored list without a score, and no default */
#define LEXFIND_ERROR_NO_SCORES 9      /* scores asked of a list opened without them */
#define LEXFIND_ERROR_PATTERN_BYTE 10  /* a byte that means nothing in the pattern's syntax */
#define LEXFIND_ERROR_PATTERN_SET 11   /* a "[" with no "]" after it */
#define LEXFIND_ERROR_PATTERN_RANGE 12 /* a range in a set that runs backwards, as "[e-a]" */
#define LEXFIND_ERROR_PATTERN_EMPTY 13 /* a set that holds no letter, as "[^a-z]" or "[]" */
#define LEXFIND_ERROR_PATTERN_STAR 14  /* a "*" where the letters that fit take none */

/* Syntaxes and orders of a query. */
#define LEXFIND_SYNTAX_BASIC 0    /* the patterns of the opening comment */
#define LEXFIND_SYNTAX_EXTENDED 1 /* the richer syntax above */
#define LEXFIND_ORDER_PATTERN 0   /* the syntax's own order */
#define LEXFIND_ORDER_SCORE 1     /* score first, highest first, ties in the syntax's order */

/* No limit: every word the search lists. */
#define LEXFIND_NO_LIMIT LEXFIND_NUL_TERMINATED

/* Options of a search; owned by the caller, used by one thread at a time. */
typedef struct lexfind_query lexfind_query;
/* A set of lines of a list (0 first, as lexfind_results_lines gives them); owned by the caller. */
typedef struct lexfind_lines lexfind_lines;

/* lexfind_list_open and lexfind_list_from_bytes with options (LEXFIND_OPEN_...), the separator of
 * a scored list (a byte, 0 to 255: not LF, CR or a to z) and the default score. LEXFIND_ERROR_SCORE
 * sets *failed_line (when `failed_line` is not NULL) to the line, from 1, that has no score; any
 * other status sets it to 0. A separator outside the rule, or unknown options, is
 * LEXFIND_ERROR_ARGUMENT. Nothing of a list that fails is kept. */
LEXFIND_EXPORT int LEXFIND_CALL lexfind_list_open_with(const char* path, unsigned options,
                                                       int separator, int32_t default_score,
                                                       lexfind_list** list, size_t* failed_line);
LEXFIND_EXPORT int LEXFIND_CALL lexfind_list_from_bytes_with(const void* bytes, size_t size,
                                                             unsigned options, int separator,
                                                             int32_t default_score,
                                                             lexfind_list** list,
                                                             size_t* failed_line);

/* 1 when the list was opened with scores, else 0 (and for NULL). */
LEXFIND_EXPORT int LEXFIND_CALL lexfind_list_has_scores(const lexfind_list* list);

/* The score of line `line` in *score. LEXFIND_ERROR_NO_SCORES for a list without scores,
 * LEXFIND_ERROR_ARGUMENT past the end. */
LEXFIND_EXPORT int LEXFIND_CALL lexfind_list_score(const lexfind_list* list, size_t line,
                                                   int32_t* score);

/* A new query in *query (NULL on failure): the basic syntax, no minimum score, the pattern's
 * order, no limit, no lines left out. */
LEXFIND_EXPORT int LEXFIND_CALL lexfind_query_create(lexfind_query** query);
/* Frees the query; the lines it names stay the caller's. NULL: nothing happens. */
LEXFIND_EXPORT void LEXFIND_CALL lexfind_query_free(lexfind_query* query);
/* LEXFIND_SYNTAX_BASIC or LEXFIND_SYNTAX_EXTENDED; anything else is LEXFIND_ERROR_ARGUMENT. */
LEXFIND_EXPORT int LEXFIND_CALL lexfind_query_set_syntax(lexfind_query* query, int syntax);
/* LEXFIND_ORDER_PATTERN or LEXFIND_ORDER_SCORE; anything else is LEXFIND_ERROR_ARGUMENT. */
LEXFIND_EXPORT int LEXFIND_CALL lexfind_query_set_order(lexfind_query* query, int order);
/* Leaves out the words whose score is below `score` (has_minimum 1), or none (has_minimum 0). */
LEXFIND_EXPORT int LEXFIND_CALL lexfind_query_set_min_score(lexfind_query* query, int has_minimum,
                                                            int32_t score);
/* Keeps the first `limit` words of the order; LEXFIND_NO_LIMIT for all. */
LEXFIND_EXPORT int LEXFIND_CALL lexfind_query_set_limit(lexfind_query* query, size_t limit);
/* Leaves out the lines in `lines` (NULL: none). The query keeps the pointer, not a copy: the set's
 * contents when a search runs are what it leaves out; free the set only after the query, or set
 * another first. */
LEXFIND_EXPORT int LEXFIND_CALL lexfind_query_set_excluded(lexfind_query* query,
                                                           const lexfind_lines* lines);

/* A new, empty set of lines in *lines (NULL on failure). */
LEXFIND_EXPORT int LEXFIND_CALL lexfind_lines_create(lexfind_lines** lines);
/* Frees the set. NULL: nothing happens. */
LEXFIND_EXPORT void LEXFIND_CALL lexfind_lines_free(lexfind_lines* lines);
/* Adds `line` (below 2^32; LEXFIND_ERROR_ARGUMENT above). Adding a line held is no change. */
LEXFIND_EXPORT int LEXFIND_CALL lexfind_lines_add(lexfind_lines* lines, size_t line);
/* Takes `line` out; one not held is no change. */
LEXFIND_EXPORT int LEXFIND_CALL lexfind_lines_remove(lexfind_lines* lines, size_t line);
/* Empties the set. */
LEXFIND_EXPORT int LEXFIND_CALL lexfind_lines_clear(lexfind_lines* lines);
/* How many lines the set holds; 0 for NULL. */
LEXFIND_EXPORT size_t LEXFIND_CALL lexfind_lines_count(const lexfind_lines* lines);

/* lexfind_find with a query (NULL: the default query, which lists what lexfind_find lists). A
 * pattern the syntax refuses gives its status (LEXFIND_ERROR_PATTERN_...) and sets *error_offset
 * (when not NULL) to the byte offset of the fault; any other status sets it to 0. A minimum score
 * or the order by score on a list without scores is LEXFIND_ERROR_NO_SCORES. */
LEXFIND_EXPORT int LEXFIND_CALL lexfind_search(const lexfind_list* list, const char* pattern,
                                               size_t length, const lexfind_query* query,
                                               lexfind_results* results, size_t* error_offset);

/* How many words lexfind_search would list, into *count. */
LEXFIND_EXPORT int LEXFIND_CALL lexfind_search_count(const lexfind_list* list, const char* pattern,
                                                     size_t length, const lexfind_query* query,
                                                     size_t* count, size_t* error_offset);

/* The letters that fit: for a pattern without "*", for each of its positions (its letters and
 * "%", and in the richer syntax its sets and classes, from the first) and each letter a to z, how
 * many of the words the search would list have that letter there (after the minimum score and the
 * lines left out; the limit and the order take no part), and how many words that is in all. Made
 * the contents of `results`, which then lists no words: read them with lexfind_results_letters.
 * A "*" is LEXFIND_ERROR_PATTERN_STAR, with its offset. Answered from the index. */
LEXFIND_EXPORT int LEXFIND_CALL lexfind_letters(const lexfind_list* list, const char* pattern,
                                                size_t length, const lexfind_query* query,
                                                lexfind_results* results, size_t* error_offset);

/* The letter counts of the last lexfind_letters into `results`: *counts holds *positions rows of
 * 26 numbers (row p, column x: words with letter 'a' + x at position p), *total the words in all.
 * Any output may be NULL. After any other search: no positions, total 0. Valid until `results` is
 * filled again or freed. */
LEXFIND_EXPORT int LEXFIND_CALL lexfind_results_letters(const lexfind_results* results,
                                                        const uint32_t** counts, size_t* positions,
                                                        size_t* total);

/* The score of each word of `results`, in order: *count numbers. LEXFIND_ERROR_NO_SCORES when the
 * list searched has no scores. Made on the first call after a search; valid until `results` is
 * filled again or freed. */
LEXFIND_EXPORT int LEXFIND_CALL lexfind_results_scores(const lexfind_results* results,
                                                       const int32_t** scores, size_t* count);

#ifdef __cplusplus
}
#endif

#endif /* LEXFIND_API_H */
