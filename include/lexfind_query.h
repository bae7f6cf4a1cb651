/* lexfind_query.h: the whole interface of the library lexfind_query (liblexfind_query.so,
 * lexfind_query.dll): the queries of the handle-based library (lexfind_api.h) for a host that
 * binds DLL functions by name and passes only doubles and strings, as the four exports of
 * lexfind.h do for the plain patterns.
 *
 *   list = lxq_open("words.txt", "scored;default-score=0")      a list number, or 0
 *   n = lxq_find(list, "c%t", "extended;min-score=40;by-score;limit=10")   a count, or -1
 *   for i = 0 to n - 1: word = lxq_result(i), score = lxq_result_score(i)
 *   if n < 0: show lxq_error()              for "ab[c": "byte 3: no \"]\" after \"[\""
 *
 * Values: numbers are doubles, strings are NUL-terminated bytes passed as they are (no
 * character-set conversion, case folding or trimming). Truth is 1.0 or 0.0. The library copies
 * every string argument before use: the host may free its buffer as soon as a call returns. A
 * NULL string counts as "", except where a call says otherwise.
 *
 * Numbers a host passes in (a list, a line, a result index, a letter position) must be whole
 * numbers, from 0 up to 2^32 - 1 (-0.0 counts as 0). NaN, an infinity, a negative number or a
 * fraction is never rounded into one: it names no list, line or result, and gets the call's
 * failure value ("not a list number", "not a line number"). Numbers counted from 0 are for code
 * (lines, indices, positions); the error texts, which are for people, count lines of a file and
 * bytes of a pattern from 1, as an editor does.
 *
 * Calls: one at a time, from one thread at a time. No call raises anything into the host; every
 * call answers with a value. All use the cdecl convention. A call that fails answers with its
 * failure value (0.0, -1.0 or "", as each says), changes nothing (no list, set or result list),
 * and says why in lxq_error().
 *
 * Lists. lxq_open and lxq_open_text give each list a number, from 1 up, which names it until
 * lxq_close; numbers are not used twice, so a closed list's number stays closed ("no list 7"), and
 * 0 is never a list. Any number of lists may be open. A list never changes once open. The words of
 * a list, its scores, case folding and the patterns it answers are those of lexfind_api.h: the
 * second half of that header ("Scored lists, query options, the richer syntax and the letters that
 * fit") is the reference; the calls here pass what they are told straight to it.
 *
 * Results. The library keeps one result list, as the four exports do, whichever list it came
 * from: lxq_find replaces it, lxq_result, lxq_result_score and lxq_result_line read it. It keeps
 * one set of letter counts the same way: lxq_letters replaces it, lxq_letter_count reads it. Each
 * leaves the other as it is, and lxq_count changes neither. Both stay readable after their list
 * is closed. A call that fails leaves both as they were.
 *
 * Options are one string of items separated by ";": "scored;default-score=0". An item is a word
 * or "word=value"; spaces and tabs around an item, its word and its value are dropped; an empty
 * item is no item; when an item is given twice, the last one counts (of "basic" and "extended",
 * the later one). NULL or "" is no option. Whole numbers in values are decimal digits, with "-" or
 * "+" before them where a negative number is allowed. An item outside these rules fails the call:
 *   unknown option "sorted"
 *   option "scored": takes no value
 *   option "limit": needs a value
 *   option "limit": "-1" is not a whole number from 0 up
 *   option "min-score": "high" is not a whole number from -2147483648 to 2147483647
 *   option "separator": "ab" is not "tab", "space" or one byte other than a to z
 *   option "exclude": "a b" is not a set name
 *
 * Excluded lines. A search may leave out the lines of a named set ("exclude=used"): the host adds
 * lines to a set (the numbers lxq_result_line gives) and takes them out again. A set holds line
 * numbers only, for whichever list is searched with it, and lives until it is cleared or the
 * library is unloaded. A name is 1 to 64 bytes, each a to z, A to Z, 0 to 9, "_", "-" or "."
 * ("\"a b\" is not a set name"; NULL: "no set name"); a name that was never added to, or was
 * cleared, is the empty set.
 *
 * Floating point: no call traps, raises or clears an exception flag, or changes a control
 * (rounding, precision, masks), for any argument (NaN, signalling NaN, infinities, 1e300,
 * negative, fractional), and none depends on the controls: a host may unmask every exception,
 * inexact included. This holds for the x87 unit and SSE on x86 and for FPCR and FPSR on 64-bit
 * ARM. Every number passed in is read from the bits of its double with integer steps only, and
 * every number given back (a count, a score, a line) is an exact integer. The calls that read the
 * results run no floating-point instruction on the host's values; every other call masks every
 * exception while it runs and, on the way out, puts the host's controls and flags back exactly as
 * it found them.
 */
#ifndef LEXFIND_QUERY_H
#define LEXFIND_QUERY_H

#include "lexfind_export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Lists ---- */

/* Opens the word list in the file at `path` (as lx_load reads a path, also on Windows) with
 * `options`:
 *   scored           each line is a word, a separator and a score ("cat;50")
 *   separator=S      the byte between a word and its score: "tab", "space", or one byte, not a
 *                    to z, and not ";" (which separates options, and is the separator unless
 *                    another is named)
 *   default-score=N  the score of a line of a scored list that has none (a whole number that fits
 *                    in 32 bits, signed); without it such a line fails the open
 *   fold-case        A to Z are the letters a to z (words are listed as they stand)
 * "separator" and "default-score" open a scored list: "scored" is needed only without both.
 * Returns the new list's number, or 0.0 when the file could not be read ("no such file",
 * "permission denied", "is a directory", "not read in full", "word list too large (4 GiB or
 * more)"), a line of a scored list has no score and no default was given ("line 6: no score", the
 * line counted from 1), memory ran out ("out of memory"), an option is wrong, or `path` is NULL
 * ("no path"). */
LEXFIND_EXPORT double LEXFIND_CALL lxq_open(const char* path, const char* options);

/* lxq_open with the list's bytes in `text`, up to its NUL, instead of a file: the list a file of
 * those bytes gives (a list the host keeps in its own archive). A NULL text is the empty list. */
LEXFIND_EXPORT double LEXFIND_CALL lxq_open_text(const char* text, const char* options);

/* Closes the list and frees it; its number names no list from then on. The result list and the
 * letter counts stay readable. Returns 1.0, or 0.0 when `list` names no open list. */
LEXFIND_EXPORT double LEXFIND_CALL lxq_close(double list);

/* The number of lines (words) in the list; -1.0 when `list` names no open list. */
LEXFIND_EXPORT double LEXFIND_CALL lxq_size(double list);

/* 1.0 when the list was opened with scores, 0.0 when it was not or `list` names no open list
 * (lxq_error() tells the two apart: "" for a list without scores). */
LEXFIND_EXPORT double LEXFIND_CALL lxq_has_scores(double list);

/* The score of line `line` of the list (0 first). 0.0 with a reason when `list` names no open
 * list, the list has no scores ("the list has no scores"), or there is no such line ("list 2 has
 * no line 7"); lxq_error() is "" after a score. */
LEXFIND_EXPORT double LEXFIND_CALL lxq_score(double list, double line);

/* ---- Searches ---- */

/* Runs `pattern` (NULL: "") against the list with `options`, and makes the words it lists the
 * result list, replacing the last one:
 *   basic        the patterns of lexfind_api.h's opening comment, and their order (the default)
 *   extended     the richer syntax of lexfind_api.h, and its order
 *   min-score=N  leaves out the words scored below N (a list with scores only)
 *   by-score     the highest score first, ties in the syntax's own order (a list with scores only)
 *   limit=N      keeps the first N words of the order (0 up; a number too large for one keeps all)
 *   exclude=SET  leaves out the lines of the set named SET
 * Returns the number of words listed, or -1.0, with the earlier result list left in place, when
 * `list` names no open list, an option is wrong, the list has no scores for min-score or by-score
 * ("the list has no scores"), memory ran out ("out of memory"), or the extended syntax refuses the
 * pattern, which is then named by the byte where the fault stands, counted from 1:
 *   "c1t"      byte 2: "1" means nothing in this syntax    (a space, a quote, a backslash and a
 *                                                          byte outside ASCII shown as \xHH)
 *   "ab[c"     byte 3: no "]" after "["
 *   "%[e-a]"   byte 3: a range that runs backwards
 *   "[^a-z]"   byte 1: a set that holds no letter
 * The basic syntax refuses no pattern. */
LEXFIND_EXPORT double LEXFIND_CALL lxq_find(double list, const char* pattern, const char* options);

/* The number of words lxq_find would list for the same arguments, or -1.0 where it would fail;
 * the result list stays as it is. */
LEXFIND_EXPORT double LEXFIND_CALL lxq_count(double list, const char* pattern, const char* options);

/* The number of words in the result list; 0.0 before the first lxq_find. */
LEXFIND_EXPORT double LEXFIND_CALL lxq_result_count(void);

/* The word at position `index` of the result list, 0 for the first; "" (never NULL) for an index
 * that is not a whole number below lxq_result_count(). The string belongs to the library; never
 * write or free it. It stays valid, and unchanged, until the next lxq_find that succeeds or until
 * the library is unloaded; closing its list leaves it valid. */
LEXFIND_EXPORT const char* LEXFIND_CALL lxq_result(double index);

/* The score of the word at position `index`; 0.0 for an index that selects no word, for the
 * words of a list without scores, and if memory ran out. */
LEXFIND_EXPORT double LEXFIND_CALL lxq_result_score(double index);

/* The line of the word at position `index` in the list it was found in (0 first, every line
 * counted, empty ones too): what lxq_score and lxq_exclude_add take. -1.0 for an index that
 * selects no word (and if memory ran out). */
LEXFIND_EXPORT double LEXFIND_CALL lxq_result_line(double index);

/* ---- The letters that fit ---- */

/* For a pattern without "*": for each of its positions (its letters and "%", and in the extended
 * syntax its sets and classes, from the first) and each letter a to z, how many of the words the
 * search would list have that letter there, with the options of lxq_find (min-score and exclude
 * count; limit and by-score take no part). Makes these the letter counts, replacing the last ones,
 * and returns how many words that is in all, or -1.0 where lxq_find would fail, or the pattern
 * holds a "*" (for "c*t": "byte 2: \"*\" where the letters that fit take none"), in either
 * syntax. */
LEXFIND_EXPORT double LEXFIND_CALL lxq_letters(double list, const char* pattern,
                                               const char* options);

/* The number of positions of the last lxq_letters that succeeded; 0.0 before it. */
LEXFIND_EXPORT double LEXFIND_CALL lxq_letter_positions(void);

/* Of the words the last lxq_letters counted, how many have `letter` ("a" to "z", or "A" to "Z"
 * for the same letter: one byte) at `position` (0 first). 0.0 for a position that is not a whole
 * number below lxq_letter_positions(), and for a string that is not one letter. */
LEXFIND_EXPORT double LEXFIND_CALL lxq_letter_count(double position, const char* letter);

/* ---- Excluded lines ---- */

/* Adds line `line` (a whole number below 2^32) to the set named `set`, making the set when it is
 * new; adding a line the set holds is no change. 1.0, or 0.0 for a name or line outside the rules,
 * or when memory ran out. */
LEXFIND_EXPORT double LEXFIND_CALL lxq_exclude_add(const char* set, double line);

/* Takes line `line` out of the set; one it does not hold is no change. 1.0, or 0.0 for a name or
 * line outside the rules. */
LEXFIND_EXPORT double LEXFIND_CALL lxq_exclude_remove(const char* set, double line);

/* Empties the set and frees it. 1.0, or 0.0 for a name outside the rules. */
LEXFIND_EXPORT double LEXFIND_CALL lxq_exclude_clear(const char* set);

/* How many lines the set holds (0.0 for a name never added to); -1.0 for a name outside the
 * rules. */
LEXFIND_EXPORT double LEXFIND_CALL lxq_exclude_count(const char* set);

/* ---- Errors ---- */

/* Why the last call failed, in a few English words; "" when it succeeded. The readers
 * (lxq_result_count, lxq_result, lxq_result_score, lxq_result_line, lxq_letter_positions,
 * lxq_letter_count and lxq_error itself) leave it as it is: their failure values say it all.
 * Never NULL. The string belongs to the library and stays valid until the next call other than a
 * reader. */
LEXFIND_EXPORT const char* LEXFIND_CALL lxq_error(void);

#ifdef __cplusplus
}
#endif

#endif /* LEXFIND_QUERY_H */
