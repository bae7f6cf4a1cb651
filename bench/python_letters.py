"""bench/python_letters.py: the letters that fit from Python, through the package, against what a
host does without them: list the words through the package and count their letters itself.

    python_letters.py SCORED_LIST WORKLOAD [--reps N] [--library PATH]
        (run with the package importable, LEXFIND_API_LIBRARY naming liblexfind_api.so): JSON on
        standard output. SCORED_LIST is the scored list bench/filler_bench writes (opened with
        scores and case folded, as the bench's C cases open it), WORKLOAD the crossword workload's
        patterns, one a line (bench/filler_bench writes both). For every pattern, in the richer
        syntax:
          letters  WordList.letters(pattern, extended=True): a Letters, the counts a list of
                   26 numbers a position
          host     WordList.find(pattern as bytes, extended=True), then each word's letters
                   taken as the list takes them (a to z, A to Z as a to z, the rest dropped, by
                   bytes.translate) and counted a position at a time (zip of the keys, a Counter
                   of each column): the same counts and total, made by the host
        Both are checked equal on every pattern first (the script ends with status 1, naming the
        pattern, where not). Then each runs the whole workload, taking turns round by round (N
        rounds, default 7); the figures are the median round's time a pattern, and the median of
        the rounds' ratios.
        Where the package has no WordList.letters (a build from before the letters that fit), the
        letters are taken through ctypes from the library directly (lexfind_letters and
        lexfind_results_letters on a list of its own, the counts copied into lists as the package
        would give them) and "letters_through" says "ctypes".
"""
import argparse
import collections
import ctypes
import json
import os
import statistics
import sys
import time

LOWER = b"abcdefghijklmnopqrstuvwxyz"
UPPER = b"ABCDEFGHIJKLMNOPQRSTUVWXYZ"
# A word's key, as a list folding case keys it: A to Z as a to z, every other byte but a to z
# dropped.
FOLD = bytes.maketrans(UPPER, LOWER)
NOT_LETTERS = bytes(b for b in range(256) if b not in LOWER and b not in UPPER)


def host_letters(words, pattern, positions):
    """The letters that fit `pattern`, counted by the host from the words the package lists:
    (counts, total), counts a list of 26 numbers for each of `positions` positions."""
    found = words.find(pattern, extended=True)
    keys = [word.translate(FOLD, NOT_LETTERS) for word in found]
    counts = []
    if keys:
        for column in zip(*keys):
            seen = collections.Counter(column)
            counts.append([seen.get(letter, 0) for letter in LOWER])
    else:
        counts = [[0] * 26 for _ in range(positions)]
    return counts, len(keys)


class CtypesLetters:
    """lexfind_letters through ctypes on a list of its own, for a package without letters."""

    OPEN_SCORED, OPEN_FOLD_CASE, SYNTAX_EXTENDED = 1, 4, 1

    def __init__(self, library, path):
        lib = ctypes.CDLL(library)
        self.lib = lib
        lib.lexfind_list_open_with.argtypes = [ctypes.c_char_p, ctypes.c_uint, ctypes.c_int,
                                               ctypes.c_int32, ctypes.POINTER(ctypes.c_void_p),
                                               ctypes.POINTER(ctypes.c_size_t)]
        lib.lexfind_results_create.argtypes = [ctypes.POINTER(ctypes.c_void_p)]
        lib.lexfind_query_create.argtypes = [ctypes.POINTER(ctypes.c_void_p)]
        lib.lexfind_query_set_syntax.argtypes = [ctypes.c_void_p, ctypes.c_int]
        lib.lexfind_letters.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t,
                                        ctypes.c_void_p, ctypes.c_void_p,
                                        ctypes.POINTER(ctypes.c_size_t)]
        lib.lexfind_results_letters.argtypes = [ctypes.c_void_p,
                                                ctypes.POINTER(ctypes.POINTER(ctypes.c_uint32)),
                                                ctypes.POINTER(ctypes.c_size_t),
                                                ctypes.POINTER(ctypes.c_size_t)]
        self.list, self.results, self.query = (ctypes.c_void_p(), ctypes.c_void_p(),
                                               ctypes.c_void_p())
        line = ctypes.c_size_t()
        if lib.lexfind_list_open_with(path.encode(), self.OPEN_SCORED | self.OPEN_FOLD_CASE,
                                      ord(";"), 0, ctypes.byref(self.list), ctypes.byref(line)):
            raise SystemExit("python_letters: cannot open %s through ctypes" % path)
        lib.lexfind_results_create(ctypes.byref(self.results))
        lib.lexfind_query_create(ctypes.byref(self.query))
        lib.lexfind_query_set_syntax(self.query, self.SYNTAX_EXTENDED)
        self.counts = ctypes.POINTER(ctypes.c_uint32)()
        self.positions, self.total, self.offset = (ctypes.c_size_t(), ctypes.c_size_t(),
                                                   ctypes.c_size_t())

    def letters(self, pattern):
        if self.lib.lexfind_letters(self.list, pattern, len(pattern), self.query, self.results,
                                    ctypes.byref(self.offset)):
            raise ValueError(pattern)
        self.lib.lexfind_results_letters(self.results, ctypes.byref(self.counts),
                                         ctypes.byref(self.positions), ctypes.byref(self.total))
        flat = self.counts[:self.positions.value * 26]
        return [flat[i:i + 26] for i in range(0, len(flat), 26)], self.total.value


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("scored_list")
    parser.add_argument("workload")
    parser.add_argument("--reps", type=int, default=7)
    parser.add_argument("--library", default=os.environ.get("LEXFIND_API_LIBRARY"))
    args = parser.parse_args()

    import lexfind

    words = lexfind.WordList(args.scored_list, scored=True, fold_case=True)
    with open(args.workload, "rb") as f:
        patterns = [line for line in f.read().split(b"\n") if line]
    if hasattr(words, "letters"):
        through = "package"

        def letters(pattern):
            fit = words.letters(pattern, extended=True)
            return fit.counts, fit.total
    else:
        through = "ctypes"
        if not args.library:
            raise SystemExit("python_letters: the package has no letters; --library names the "
                             "library for ctypes")
        letters = CtypesLetters(args.library, args.scored_list).letters
    path = "ctypes" if getattr(lexfind._native, "speedups", None) is None else "module"
    print("   python_letters: the package through %s, the letters through %s" % (path, through),
          file=sys.stderr)

    # The same answers on every pattern.
    counted = 0
    for pattern in patterns:
        counts, total = letters(pattern)
        ours = ([list(row) for row in counts], total)
        theirs = host_letters(words, pattern, len(pattern))
        if ours != theirs:
            raise SystemExit("python_letters: the letters that fit %s differ from the host's "
                             "count: %d words against %d" % (pattern.decode(), ours[1], theirs[1]))
        counted += ours[1]

    clock = time.perf_counter
    rounds = {"letters": [], "host": []}
    ratios = []
    for r in range(args.reps):
        taken = {}
        for turn in range(2):
            which = "letters" if (turn + r) % 2 == 0 else "host"
            start = clock()
            if which == "letters":
                for pattern in patterns:
                    letters(pattern)
            else:
                for pattern in patterns:
                    host_letters(words, pattern, len(pattern))
            taken[which] = (clock() - start) / len(patterns)
        for which in rounds:
            rounds[which].append(taken[which])
        ratios.append(taken["host"] / taken["letters"])
    out = {"python": sys.version.split()[0], "path": path, "letters_through": through,
           "patterns": len(patterns), "checked": len(patterns), "counted": counted,
           "letters_s": statistics.median(rounds["letters"]),
           "host_s": statistics.median(rounds["host"]),
           "speedup": statistics.median(ratios), "speedups": ratios}
    print("   letters %.2f us, host %.2f us a pattern: %.1fx faster" % (
        out["letters_s"] * 1e6, out["host_s"] * 1e6, out["speedup"]), file=sys.stderr)
    json.dump(out, sys.stdout)
    print()


if __name__ == "__main__":
    main()
