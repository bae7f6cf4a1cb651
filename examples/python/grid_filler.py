"""grid_filler.py: a small crossword filler on the Python package lexfind (packaging/python).

    python3 grid_filler.py [--words FILE] [--grid NAME]... [--way letters|find] [--compare]

It fills each grid with words of the list, by backtracking with forward checking: at each step it
counts the words that fit each slot still open and takes the one with the fewest; before it tries
a slot's words it asks, for each cell that crosses an open slot, which letters that slot can take
there, and lists only the words that have those letters; after it places a word it checks that
every slot crossing it still has a word. Each question is one call:

    words.count("c%t", exclude=used)                 how many words fit a slot
    words.letters("c%t", exclude=used).at(1)         the letters a crossing slot takes at a cell
    words.find("c[aeo]t", extended=True, by_score=True, exclude=used)
                                                     the words that fit both ways, best first

--way find fills the same grids with find alone: it lists each slot's words and counts their
letters in Python, and so makes the same choices in the same order and gives the same fill.
--compare fills each grid both ways, prints both times and checks that the fills are the same.

The words. Only words of the letters A to Z and a to z fill a grid: the filler reads the list's
lines and keeps each one that holds no other byte ("O'Neil", "Aachen's" and an accented "cafe"
go) and whose letters no earlier line has ("Cat" after "cat" goes), and opens the kept lines, as
they stand, with fold_case=True: "Boston" is found by "boston" and fills as BOSTON, and each word
is one line. Each line gets a score (scored=True), by a rule of this sample: 2 for a word in
lowercase, 1 for a name (a capital, then lowercase), 0 for the rest ("AAA", "McCoy"); a slot's
words are tried best first (by_score=True), and --min-score leaves the lower ones out. The lines
of the words placed are a lexfind.Lines that every search leaves out (exclude=), so that no word
fills two slots. (The lines the filler drops could be left out by that Lines too, from the whole
list; but a count or the letters that fit take each line left out off one by one, and a find
tests every word it lists against them, so the fewer lines a Lines holds, the less each search
costs.)

The package is imported as lexfind: run this where it is installed (pip), or with PYTHONPATH
naming packaging/python of a build tree (and LEXFIND_API_LIBRARY the built liblexfind_api.so).
This folder's lexfind.py is the sample wrapper of the other library, lexfind.h, whose name is the
package's: a folder that holds it is taken off the import path first.
"""
import argparse
import os
import sys
import time

_HERE = os.path.dirname(os.path.abspath(__file__))
if os.path.isfile(os.path.join(_HERE, "lexfind.py")):
    sys.path[:] = [entry for entry in sys.path if os.path.abspath(entry or os.curdir) != _HERE]

import lexfind  # noqa: E402  (the package, not this folder's lexfind.py)

WORDS = "/usr/share/dict/american-english"
ALPHABET = "abcdefghijklmnopqrstuvwxyz"

# Grids by name: "." an open cell, "#" a block. The filler fills the first eight unless told
# which; 6x6-mini tries some 100,000 words, a few seconds.
GRIDS = {
    "4x4": ["....", "....", "....", "...."],
    "5x5": [".....", ".....", ".....", ".....", "....."],
    "5x5-corners": ["#...#", ".....", ".....", ".....", "#...#"],
    "5x5-mini": ["#....", ".....", ".....", ".....", "....#"],
    "5x5-bars": ["..#..", ".....", "#...#", ".....", "..#.."],
    "6x6-steps": ["##....", "#.....", "......", "......", ".....#", "....##"],
    "7x7-cross": ["...#...", "...#...", ".......", "###.###", ".......", "...#...", "...#..."],
    "7x7-bowl": ["#...###", "#....##", ".......", ".......", ".......", "##....#", "###...#"],
    "6x6-mini": ["#.....", "......", "......", "......", "......", ".....#"],
}
SMALL_GRIDS = list(GRIDS)[:8]


class Slot:
    """A run of two or more open cells across or down: its cells, (row, column) in order."""

    def __init__(self, name, cells):
        self.name = name
        self.cells = cells
        self.crossings = []  # per cell: (the slot that crosses it there, its index in it) or None

    def __repr__(self):
        return "Slot(%s)" % self.name


def slots_of(grid):
    """The slots of a grid, across ones first, each with its crossings."""
    rows, columns = len(grid), len(grid[0])
    slots = []
    for across in (True, False):
        for line in range(rows if across else columns):
            run = []
            for step in range((columns if across else rows) + 1):
                cell = (line, step) if across else (step, line)
                inside = step < (columns if across else rows)
                if inside and grid[cell[0]][cell[1]] != "#":
                    run.append(cell)
                    continue
                if len(run) >= 2:
                    slots.append(Slot("%d%s" % (len(slots) + 1, "A" if across else "D"),
                                      tuple(run)))
                run = []
    where = {}
    for slot in slots:
        for index, cell in enumerate(slot.cells):
            where.setdefault(cell, []).append((slot, index))
    for slot in slots:
        for cell in slot.cells:
            others = [(other, index) for other, index in where[cell] if other is not slot]
            slot.crossings.append(others[0] if others else None)
    return slots


def score(word):
    """The score of a kept word (bytes): 2 in lowercase, 1 a name, 0 the rest."""
    return 2 if word.islower() else 1 if word.istitle() else 0


def kept_words(data):
    """The lines of a list's bytes that may fill a grid, in order: only the letters A to Z and
    a to z, and the first line of its letters."""
    kept, seen = [], set()
    for line in data.replace(b"\r", b"").split(b"\n")[:-1]:
        key = line.lower()
        if line.isalpha() and key not in seen:  # bytes.isalpha: A to Z and a to z alone
            seen.add(key)
            kept.append(line)
    return kept


class LetterCounts:
    """The questions a fill asks, answered by lexfind: count and letters, and find in the richer
    syntax for the words that fit a slot and its crossings. `options` are every search's: the
    lines left out, and the minimum score."""

    def __init__(self, words, options):
        self.words, self.options = words, options

    def count(self, pattern):
        return self.words.count(pattern, **self.options)

    def fitting(self, pattern, position):
        return self.words.letters(pattern, **self.options).at(position)

    def candidates(self, pattern, allowed):
        items = "".join(letters if len(letters) == 1 else "%" if len(letters) == 26
                        else "[" + letters + "]" for letters in allowed)
        return self.words.find(items, extended=True, by_score=True, **self.options)


class FindOnly:
    """The same questions answered with find alone: the words listed, their letters counted in
    Python."""

    def __init__(self, words, options):
        self.words, self.options = words, options

    def count(self, pattern):
        return len(self.words.find(pattern, **self.options))

    def fitting(self, pattern, position):
        return "".join(sorted({word[position].lower()
                               for word in self.words.find(pattern, **self.options)}))

    def candidates(self, pattern, allowed):
        return [word for word in self.words.find(pattern, by_score=True, **self.options)
                if all(letter in letters for letter, letters in zip(word.lower(), allowed))]


WAYS = {"letters": LetterCounts, "find": FindOnly}


class Filler:
    """One fill of one grid from one list: fill() gives each slot's word, or None when no fill
    exists (or none within max_steps words tried)."""

    def __init__(self, grid, words, lines, way="letters", min_score=None, max_steps=200000):
        self.grid = grid
        self.slots = slots_of(grid)
        self.lines = lines  # {word: its line}
        self.used = lexfind.Lines()
        self.ask = WAYS[way](words, {"exclude": self.used, "min_score": min_score})
        self.letters = {}  # cell: its letter, once a slot's word holds it
        self.placed = {}  # slot: its word
        self.max_steps = max_steps
        self.steps = 0

    def pattern(self, slot):
        get = self.letters.get
        return "".join([get(cell, "%") for cell in slot.cells])

    def allowed(self, slot):
        """Per cell of `slot`, the letters a word may have there: its letter, the letters of the
        open slot that crosses it, or any; None when a crossing slot takes none."""
        allowed = []
        for cell, crossing in zip(slot.cells, slot.crossings):
            if cell in self.letters:
                allowed.append(self.letters[cell])
            elif crossing is None:
                allowed.append(ALPHABET)
            else:
                other, index = crossing
                letters = self.ask.fitting(self.pattern(other), index)
                if not letters:
                    return None
                allowed.append(letters)
        return allowed

    def place(self, slot, word):
        """Writes `word` into `slot`; the cells it filled, to take back."""
        filled = [cell for cell in slot.cells if cell not in self.letters]
        for cell, letter in zip(slot.cells, word.lower()):
            self.letters[cell] = letter
        self.placed[slot] = word
        self.used.add(self.lines[word])
        return filled

    def take_back(self, slot, filled):
        self.used.discard(self.lines[self.placed.pop(slot)])
        for cell in filled:
            del self.letters[cell]

    def fill(self):
        """{slot name: word} for every slot, or None."""
        if self._fill():
            return {slot.name: self.placed[slot] for slot in self.slots}
        return None

    def _fill(self):
        best, fewest = None, None
        for slot in self.slots:
            if slot in self.placed:
                continue
            count = self.ask.count(self.pattern(slot))
            if count == 0:
                return False
            if best is None or count < fewest:
                best, fewest = slot, count
        if best is None:
            return True
        allowed = self.allowed(best)
        if allowed is None:
            return False
        for word in self.ask.candidates(self.pattern(best), allowed):
            self.steps += 1
            if self.steps > self.max_steps:
                raise RuntimeError("no fill of %d words tried" % self.max_steps)
            filled = self.place(best, word)
            crossing_open = [other for other, _ in filter(None, best.crossings)
                             if other not in self.placed]
            if all(self.ask.count(self.pattern(other)) > 0 for other in crossing_open):
                if self._fill():
                    return True
            self.take_back(best, filled)
        return False

    def rows(self):
        """The grid as filled: a row per line, "#" for a block, capitals for letters."""
        return ["".join("#" if mark == "#" else self.letters.get((r, c), ".").upper()
                        for c, mark in enumerate(row)) for r, row in enumerate(self.grid)]


def open_words(path):
    """The list as the filler takes it, and {word: its line}."""
    with open(path, "rb") as f:
        kept = kept_words(f.read())
    words = lexfind.WordList.from_bytes(
        b"".join(b"%s;%d\n" % (word, score(word)) for word in kept), scored=True, fold_case=True,
        eager_strings=True)
    return words, {word: line for line, word in enumerate(words)}


def fill_grid(name, words, lines, way, min_score=None):
    """(the fill, the rows, the seconds it took, the words tried) for the grid `name`."""
    filler = Filler(GRIDS[name], words, lines, way, min_score)
    started = time.perf_counter()
    found = filler.fill()
    return found, filler.rows(), time.perf_counter() - started, filler.steps


def main(argv=None):
    parser = argparse.ArgumentParser(description="Fill crossword grids with lexfind.")
    parser.add_argument("--words", default=WORDS, help="the word list (default: %(default)s)")
    parser.add_argument("--grid", action="append", choices=sorted(GRIDS),
                        help="a grid to fill (default: all but 6x6-mini)")
    parser.add_argument("--way", choices=sorted(WAYS), default="letters",
                        help="letters: count and letters; find: find alone")
    parser.add_argument("--min-score", type=int, choices=(0, 1, 2),
                        help="leave out the words scored lower")
    parser.add_argument("--compare", action="store_true",
                        help="fill each grid both ways, time both, check the fills are the same")
    arguments = parser.parse_args(argv)
    started = time.perf_counter()
    words, lines = open_words(arguments.words)
    print("%s: %d words kept, opened in %.2f s" % (arguments.words, len(words),
                                                   time.perf_counter() - started))
    ways = ["letters", "find"] if arguments.compare else [arguments.way]
    status = 0
    totals = dict.fromkeys(ways, 0.0)
    for name in arguments.grid or SMALL_GRIDS:
        fills = {}
        for way in ways:
            found, rows, seconds, steps = fill_grid(name, words, lines, way,
                                                    arguments.min_score)
            fills[way] = found
            totals[way] += seconds
            print("%s, %s: %s in %.3f s, %d words tried" % (
                name, way, "filled" if found else "no fill", seconds, steps))
        print("\n".join("    " + row for row in rows))
        if found:
            print("    " + ", ".join("%s %s" % item for item in found.items()))
        if len(ways) > 1 and fills["letters"] != fills["find"]:
            print("%s: the two ways filled it differently" % name)
            status = 1
        if not found:
            status = 1
    if len(ways) > 1:
        print("in all: letters %.3f s, find %.3f s (%.1f times)" % (
            totals["letters"], totals["find"], totals["find"] / max(totals["letters"], 1e-9)))
    return status


if __name__ == "__main__":
    sys.exit(main())
