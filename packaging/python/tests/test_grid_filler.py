"""test_grid_filler.py: the sample crossword filler, examples/python/grid_filler.py, on Debian's
list: each of its small grids filled both ways (the letters that fit from lexfind, and find alone)
must be a fill, the same both ways: every cell of a letter, every slot a word of the list made of
the letters A to Z alone, no word twice.

    python3 -m unittest test_grid_filler      (from this folder, with lexfind importable)

The filler is taken from beside this file (packaging/python/test.sh copies it there) or from
examples/python of the source tree. Run with test_lexfind_package.py by packaging/python/test.sh
and scripts/test-samples; LEXFIND_WORDS names the list (Debian's wamerican by default).
"""
import importlib
import os
import re
import sys
import unittest

import lexfind

WORDS = os.environ.get("LEXFIND_WORDS", "/usr/share/dict/american-english")
HERE = os.path.dirname(os.path.abspath(__file__))


def load_filler():
    for folder in [HERE, os.path.join(HERE, os.pardir, os.pardir, os.pardir, "examples", "python")]:
        if os.path.isfile(os.path.join(folder, "grid_filler.py")):
            # Imported from its folder, which leaves the path again at once (the filler takes it
            # off itself where the folder also holds the sample lexfind.py).
            sys.path.insert(0, folder)
            try:
                return importlib.import_module("grid_filler")
            finally:
                if folder in sys.path:
                    sys.path.remove(folder)
    raise unittest.SkipTest("no grid_filler.py beside the tests or in examples/python")


filler = load_filler()


class PartsTest(unittest.TestCase):
    def test_kept_words(self):
        # list, the words kept
        cases = [
            (b"cat\nCat\nCAT\n", [b"cat"]),  # the first of its letters
            (b"Cat\ncat\n", [b"Cat"]),
            (b"O'Neil\ncaf\xc3\xa9\nab1\n\nx y\n-\n", []),  # other bytes
            (b"DDTs\nBoston\r\nboston\n", [b"DDTs", b"Boston"]),  # CR dropped
            (b"cat\ntail", [b"cat"]),  # the bytes after the last LF are no line
        ]
        for data, kept in cases:
            with self.subTest(data=data):
                self.assertEqual(filler.kept_words(data), kept)

    def test_scores(self):
        for word, score in [(b"cat", 2), (b"Boston", 1), (b"AAA", 0), (b"McCoy", 0), (b"x", 2)]:
            with self.subTest(word=word):
                self.assertEqual(filler.score(word), score)

    def test_slots(self):
        # grid, (name, cells) of each slot, and the crossing of each cell of the first slot
        grid = ["..#", "...", "#.."]
        slots = filler.slots_of(grid)
        self.assertEqual([(slot.name, slot.cells) for slot in slots], [
            ("1A", ((0, 0), (0, 1))), ("2A", ((1, 0), (1, 1), (1, 2))), ("3A", ((2, 1), (2, 2))),
            ("4D", ((0, 0), (1, 0))), ("5D", ((0, 1), (1, 1), (2, 1))), ("6D", ((1, 2), (2, 2))),
        ])
        self.assertEqual([(other.name, index) for other, index in slots[1].crossings],
                         [("4D", 1), ("5D", 1), ("6D", 0)])
        # a cell in one slot only crosses nothing
        self.assertEqual([c and c[0].name for c in filler.slots_of(["...", "#.#"])[0].crossings],
                         [None, "2D", None])


class FillTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.isfile(WORDS):
            raise unittest.SkipTest("no word list at " + WORDS)
        cls.words, cls.lines = filler.open_words(WORDS)
        # The words a fill may hold, found here apart from the filler: the lines of the letters
        # A to Z alone, lowered.
        with open(WORDS, "rb") as f:
            cls.letters_only = {line.lower().decode() for line in f.read().split(b"\n")
                                if re.fullmatch(rb"[A-Za-z]+", line)}

    @classmethod
    def tearDownClass(cls):
        cls.words.close()

    def check_fill(self, grid, found, rows, min_score=None):
        slots = filler.slots_of(grid)
        self.assertIsNotNone(found)
        self.assertEqual(sorted(found), sorted(slot.name for slot in slots))
        # Every open cell holds a letter; the blocks stay.
        self.assertEqual([re.sub("[A-Z]", ".", row) for row in rows], grid)
        fill = [found[slot.name].lower() for slot in slots]
        for slot, word in zip(slots, fill):
            self.assertEqual("".join(rows[r][c] for r, c in slot.cells).lower(), word)
            self.assertIn(word, self.letters_only)
            if min_score is not None:
                self.assertGreaterEqual(filler.score(found[slot.name].encode()), min_score)
        self.assertEqual(len(set(fill)), len(fill), "a word twice")

    def test_every_small_grid_both_ways(self):
        for name in filler.SMALL_GRIDS:
            for min_score in [None, 1]:
                with self.subTest(grid=name, min_score=min_score):
                    fills = {}
                    for way in sorted(filler.WAYS):
                        found, rows, _, steps = filler.fill_grid(name, self.words, self.lines,
                                                                 way, min_score)
                        self.check_fill(filler.GRIDS[name], found, rows, min_score)
                        fills[way] = (found, rows, steps)
                    self.assertEqual(fills["letters"], fills["find"])

    def test_the_lines_placed_are_left_out_and_given_back(self):
        # After a fill the lines left out are those of its words.
        found = filler.Filler(filler.GRIDS["4x4"], self.words, self.lines)
        placed = found.fill()
        self.assertEqual(set(found.used), {self.lines[word] for word in placed.values()})

    def test_no_word_twice(self):
        # Slots that cross nothing, of three letters, from a list of three such words: three of
        # them fill, each with a word of its own; four do not, and every word tried is given back.
        words = lexfind.WordList.from_bytes(b"cat;2\nact;2\ntab;2\n", scored=True, fold_case=True)
        lines = {word: line for line, word in enumerate(words)}
        for slots, fills in [(2, True), (3, True), (4, False)]:
            grid = "\n#\n".join(["..."] * slots).split("\n")
            grid = [row * 3 if row == "#" else row for row in grid]
            for way in sorted(filler.WAYS):
                with self.subTest(slots=slots, way=way):
                    attempt = filler.Filler(grid, words, lines, way)
                    found = attempt.fill()
                    if fills:
                        self.assertEqual(len(set(found.values())), slots)
                    else:
                        self.assertIsNone(found)
                        self.assertEqual((len(attempt.used), attempt.letters), (0, {}))


if __name__ == "__main__":
    unittest.main()
