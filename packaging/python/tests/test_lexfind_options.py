"""test_lexfind_options.py: what the package adds to a plain list and a plain search, as a user
takes it: scored lists, fold_case, the options of a search (the richer syntax, a minimum score,
the order by score, a limit, excluded lines), the letters that fit, and every line's str made at
once (eager_strings).

    python3 -m unittest test_lexfind_options      (from this folder, with lexfind importable)

Run beside test_lexfind_package.py by packaging/python/test.sh (the installed wheels, through the
compiled module and through ctypes) and scripts/test-samples (the build tree), with the same
environment. The results are checked against small fixtures worked out by hand, and against a
model of the rules of lexfind_api.h written here in Python (Model below): the richer syntax
matched as a regular expression over each word's letters, and the options applied to the list the
model or the plain search gives. Every test runs through each backend there is in this process
(ctypes always; the compiled module where it can be imported).
"""
import contextlib
import gc
import os
import pickle
import random
import re
import tempfile
import threading
import tracemalloc
import unittest
from unittest import mock

import lexfind
import test_lexfind_package as package_tests

WORDS = package_tests.WORDS
ALPHABET = "abcdefghijklmnopqrstuvwxyz"
INT32_MAX = 2 ** 31 - 1
INT32_MIN = -2 ** 31


@contextlib.contextmanager
def through(library):
    """Lists and Lines made inside the block come from `library`'s backend."""
    with mock.patch.object(lexfind._native, "library", lambda path=None: library):
        yield


def backends():
    """(name, library) of each backend there is (test_lexfind_package's BothWaysTest.backends)."""
    return package_tests.BothWaysTest.backends().items()


def rule_score(word):
    """The scores of the generated scored lists: from the word's letters and their places, -50 to
    50, with ties."""
    total = sum((i + 1) * (ord(c) - 96) for i, c in enumerate(word.lower()) if c.isalpha())
    return total % 101 - 50


# ---- the model -----------------------------------------------------------------------------------

VOWELS = frozenset("aeiou")
EVERY = frozenset(ALPHABET)


class Fault(Exception):
    """A pattern the model refuses: which fault (a word of the library's message) and where."""

    def __init__(self, kind, offset):
        super().__init__(kind, offset)
        self.kind, self.offset = kind, offset


def is_letter(byte):
    return 97 <= byte | 32 <= 122


def extended_items(pattern):
    """The items of a pattern of the richer syntax (bytes): a frozenset of letters for each
    one-letter item, None for a "*". Fault for what the header refuses: a byte that means
    nothing, an unclosed "[", a range that runs backwards, a set with no letter."""
    items, i = [], 0
    while i < len(pattern):
        byte = pattern[i]
        if is_letter(byte):
            items.append(frozenset(chr(byte | 32)))
        elif byte in b"%?.":
            items.append(EVERY)
        elif byte == ord("@"):
            items.append(VOWELS)
        elif byte == ord("#"):
            items.append(EVERY - VOWELS)
        elif byte == ord("*"):
            items.append(None)
        elif byte == ord("["):
            close = pattern.find(b"]", i + 1)
            if close < 0:
                raise Fault("never closed", i)
            j = i + 1
            negated = j < close and pattern[j] in b"^!"
            j += negated
            chosen = set()
            while j < close:
                first = pattern[j]
                if not is_letter(first):
                    raise Fault("means nothing", j)
                if j + 1 < close and pattern[j + 1] == ord("-"):
                    if j + 2 >= close or not is_letter(pattern[j + 2]):
                        raise Fault("means nothing", j + 1)
                    low, high = first | 32, pattern[j + 2] | 32
                    if low > high:
                        raise Fault("runs backwards", j)
                    chosen.update(chr(c) for c in range(low, high + 1))
                    j += 3
                else:
                    chosen.add(chr(first | 32))
                    j += 1
            letters = EVERY - chosen if negated else frozenset(chosen)
            if not letters:
                raise Fault("holds no letter", i)
            items.append(letters)
            i = close
        else:
            raise Fault("means nothing", i)
        i += 1
    return items


class Model:
    """A list as lexfind_api.h describes it, searched by brute force: each line's word, score and
    key (its letters: a to z, and A to Z lowered when the list folds case)."""

    def __init__(self, data, scored=False, separator=b";", default_score=None, fold_case=False):
        self.fold_case = fold_case
        self.words, self.scores = [], []
        for number, line in enumerate(data.split(b"\n")[:-1], 1):
            line = line.replace(b"\r", b"")
            score = None
            if scored:
                head, found, tail = line.rpartition(separator)
                if (found and re.fullmatch(rb"[+-]?[0-9]+", tail)
                        and INT32_MIN <= int(tail) <= INT32_MAX):
                    line, score = head, int(tail)
                elif default_score is not None:
                    score = default_score
                else:
                    raise Fault("no score", number)
            self.words.append(line)
            self.scores.append(score)
        self.keys = [self.key(word) for word in self.words]

    def key(self, word):
        if self.fold_case:
            return "".join(chr(b | 32) for b in word if is_letter(b))
        return "".join(chr(b) for b in word if 97 <= b <= 122)

    def extended_lines(self, pattern):
        """The lines the richer syntax lists for `pattern` (bytes), in its order."""
        items = extended_items(pattern)
        expression = re.compile("".join(
            "[a-z]*" if item is None else "[" + "".join(sorted(item)) + "]" for item in items))
        found = [line for line, key in enumerate(self.keys) if key and expression.fullmatch(key)]
        return sorted(found, key=lambda line: (len(self.keys[line]), self.keys[line], line))

    def with_options(self, lines, min_score=None, by_score=False, limit=None, exclude=()):
        """`lines` (in the pattern's order) less those scored under min_score and those excluded,
        ordered by score when by_score (highest first, ties as they stood), the first `limit`."""
        kept = [line for line in lines if line not in exclude
                and (min_score is None or self.scores[line] >= min_score)]
        if by_score:
            kept.sort(key=lambda line: -self.scores[line])
        return kept if limit is None else kept[:limit]

    def letters(self, lines, positions):
        """(counts, total) for the words of `lines` and a pattern of `positions` one-letter items:
        each word's key has one letter per position."""
        counts = [[0] * 26 for _ in range(positions)]
        for line in lines:
            key = self.keys[line]
            assert len(key) == positions, (key, positions)
            for position, letter in enumerate(key):
                counts[position][ord(letter) - 97] += 1
        return counts, len(lines)


def basic_positions(pattern, fold_case):
    """The positions of a basic pattern without "*": its letters and "%" (A to Z too on a list
    that folds case; every other byte is passed over)."""
    return sum(1 for b in pattern
               if b == ord("%") or 97 <= b <= 122 or (fold_case and 65 <= b <= 90))


def random_list(generator, size):
    """`size` lines, most of them words over a few letters (so that random patterns match some),
    with capitals, marks, lines with no letter and repeats among them."""
    lines = [b"", b"---", b"3d", b"Cats", b"CAT", b"ca-t", b"caf\xe9", b"c\0at", b"cat", b"cat"]
    while len(lines) < size:
        word = "".join(generator.choice("abcet") for _ in range(generator.randrange(1, 7)))
        roll = generator.random()
        if roll < 0.1:
            word = word.capitalize()
        elif roll < 0.15:
            word = word[:1] + "-" + word[1:]
        elif roll < 0.18:
            word = word.upper()
        lines.append(word.encode())
    generator.shuffle(lines)
    return lines


ITEMS = ["a", "b", "c", "e", "t", "A", "T", "%", "?", ".", "@", "#", "[ab]", "[^ce]", "[!a]",
         "[a-c]", "[b-et]", "[A-C]", "*"]


def random_extended(generator, stars=True):
    """A pattern of the richer syntax that the model and the library both take."""
    items = [item for item in ITEMS if stars or item != "*"]
    return "".join(generator.choice(items) for _ in range(generator.randrange(1, 6)))


def random_basic(generator, stars=True):
    pattern = "".join(generator.choice("abcet%%") for _ in range(generator.randrange(1, 6)))
    if stars:
        roll = generator.random()
        if roll < 0.25:
            pattern += "*"
        elif roll < 0.45:
            pattern = "*" + pattern
        elif roll < 0.55:
            pattern = "*" + pattern + "*"
    return pattern


def random_options(generator, lines, scored):
    """Random options of a search (keyword arguments), and the Lines among them or None."""
    options = {}
    if generator.random() < 0.4:
        options["limit"] = generator.choice([0, 1, 2, 5, 1000])
    excluded = None
    if generator.random() < 0.4:
        excluded = lexfind.Lines(generator.sample(range(lines), generator.randrange(lines // 3)))
        options["exclude"] = excluded
    if scored and generator.random() < 0.5:
        options["min_score"] = generator.randrange(-50, 51)
    if scored and generator.random() < 0.5:
        options["by_score"] = True
    return options


def model_options(options):
    """The options as Model.with_options takes them."""
    return dict(min_score=options.get("min_score"), by_score=options.get("by_score", False),
                limit=options.get("limit"), exclude=set(options.get("exclude") or ()))


# ---- the tests -----------------------------------------------------------------------------------

SCORED = b"cat;50\ncot;-3\ncut;+70\nCat;5\nact;50\nscat;7\n"


class ScoredListTest(unittest.TestCase):
    def test_lines_words_and_scores(self):
        # data, options, the words (lines) and their scores, or the line (from 1) that has none
        cases = [
            (b"cat;50\n", {}, [b"cat"], [50]),
            (b"cat;50\ncot\n", {}, 2, None),
            (b"cat;50\ncot\n", {"default_score": -1}, [b"cat", b"cot"], [50, -1]),
            (b"rock;n;roll;9\n", {}, [b"rock;n;roll"], [9]),  # the last separator
            (b"rock;n;roll\n", {"default_score": 0}, [b"rock;n;roll"], [0]),
            (b"cat;\ncot;x\ncut;+\ncar;-\n", {"default_score": 1},
             [b"cat;", b"cot;x", b"cut;+", b"car;-"], [1, 1, 1, 1]),
            (b"cat;+7\ncot;-7\ncut;007\ncar;-0\n", {}, [b"cat", b"cot", b"cut", b"car"],
             [7, -7, 7, 0]),
            (b"cat;2147483647\ncot;-2147483648\n", {}, [b"cat", b"cot"], [INT32_MAX, INT32_MIN]),
            (b"cat;2147483648\n", {"default_score": 3}, [b"cat;2147483648"], [3]),  # 32 bits
            (b"cat;-2147483649\n", {}, 1, None),
            (b"cat;5 \ncot; 5\ncut;5x\n", {"default_score": 3}, [b"cat;5 ", b"cot; 5", b"cut;5x"],
             [3, 3, 3]),
            (b"cat;5\r\nc\rot;1\r2\n", {}, [b"cat", b"cot"], [5, 12]),  # CR dropped first
            (b"\n", {}, 1, None),  # an empty line has no score
            (b"cat;1\n\n", {"default_score": 4}, [b"cat", b""], [1, 4]),
            (b"cat;1\ncot;x\ncut;y\n", {}, 2, None),  # the first line without one
            (b"cat;1\ntail;2", {}, [b"cat"], [1]),  # the bytes after the last LF are no line
            (b"cat;1\ntail", {}, [b"cat"], [1]),
            (b"", {}, [], []),
            (b"cat\t9\n", {"separator": "\t"}, [b"cat"], [9]),
            (b"cat 9\n", {"separator": " "}, [b"cat"], [9]),
            (b"cat|9\n", {"separator": b"|"}, [b"cat"], [9]),
            (b"cat|9\n", {"separator": 124}, [b"cat"], [9]),
            (b"cat\x009\n", {"separator": 0}, [b"cat"], [9]),
            (b"cat\xff9\n", {"separator": 255}, [b"cat"], [9]),
            (b"cat;9\n", {"separator": "|", "default_score": 0}, [b"cat;9"], [0]),
            (b"Cat;9\n", {"separator": "C", "default_score": 0}, [b"Cat;9"], [0]),  # "at;9"
            (b"cat;1\nCat;2\n", {"fold_case": True}, [b"cat", b"Cat"], [1, 2]),
        ]
        for name, library in backends():
            with self.subTest(backend=name), through(library):
                for data, options, words, scores in cases:
                    with self.subTest(data=data, options=options):
                        separator = options.get("separator", ";")
                        model_separator = (bytes([separator]) if isinstance(separator, int)
                                           else separator if isinstance(separator, bytes)
                                           else separator.encode())
                        if scores is None:
                            with self.assertRaises(ValueError) as raised:
                                lexfind.WordList.from_bytes(data, scored=True, **options)
                            self.assertEqual((raised.exception.lineno, raised.exception.filename),
                                             (words, None))
                            self.assertIn("line %d" % words, str(raised.exception))
                            with self.assertRaises(Fault) as modelled:
                                Model(data, scored=True, separator=model_separator,
                                      default_score=options.get("default_score"))
                            self.assertEqual(modelled.exception.offset, words)
                            continue
                        with lexfind.WordList.from_bytes(data, scored=True, **options) as listed:
                            self.assertTrue(listed.scored)
                            self.assertEqual(list(listed), [w.decode() for w in words])
                            self.assertEqual([listed.score(i) for i in range(len(listed))], scores)
                            every = listed.find_lines(b"*")
                            self.assertEqual(listed.find_scored(b"*"),
                                             [(words[i], scores[i]) for i in every])
                            model = Model(data, scored=True, separator=model_separator,
                                          default_score=options.get("default_score"),
                                          fold_case=options.get("fold_case", False))
                            self.assertEqual((model.words, model.scores), (words, scores))

    def test_words_of_a_scored_list_are_searched_as_any_words(self):
        for name, library in backends():
            with self.subTest(backend=name), through(library):
                with lexfind.WordList.from_bytes(b"cat;50\nrock;n;roll;9\ncot\n", scored=True,
                                                 default_score=-1) as listed:
                    # pattern, words
                    cases = [("cat", ["cat"]), ("c%t", ["cat", "cot"]), ("*50", []),
                             ("rocknroll", ["rock;n;roll"]), ("*nr*", ["rock;n;roll"])]
                    for pattern, expected in cases:
                        with self.subTest(pattern=pattern):
                            self.assertEqual(listed.find(pattern), expected)
                    self.assertIn("cat", listed)
                    self.assertNotIn("cat;50", listed)
                    self.assertEqual(len(listed), 3)

    def test_scored_list_from_a_file(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "scored.txt")
            with open(path, "wb") as f:
                f.write(b"cat;50\ncot;x\n")
            for name, library in backends():
                with self.subTest(backend=name), through(library):
                    with self.assertRaises(ValueError) as raised:
                        lexfind.WordList(path, scored=True)
                    error = raised.exception
                    self.assertEqual((error.lineno, error.filename), (2, path))
                    self.assertIn(path, str(raised.exception))
                    with lexfind.WordList(path, scored=True, default_score=0) as listed:
                        self.assertEqual(listed.find_scored("c*"), [("cat", 50), ("cot;x", 0)])
                    with self.assertRaises(FileNotFoundError):
                        lexfind.WordList(os.path.join(folder, "missing.txt"), scored=True)

    def test_open_options_that_are_refused(self):
        # options, exception
        cases = [
            ({"default_score": 3}, ValueError),  # without scored=True
            ({"separator": "|"}, ValueError),
            ({"scored": True, "separator": "\n"}, ValueError),
            ({"scored": True, "separator": "\r"}, ValueError),
            ({"scored": True, "separator": "a"}, ValueError),
            ({"scored": True, "separator": "z"}, ValueError),
            ({"scored": True, "separator": 97}, ValueError),
            ({"scored": True, "separator": b"m"}, ValueError),
            ({"scored": True, "separator": ""}, ValueError),
            ({"scored": True, "separator": ";;"}, ValueError),
            ({"scored": True, "separator": "\u00e9"}, ValueError),  # not one byte of UTF-8
            ({"scored": True, "separator": 256}, ValueError),
            ({"scored": True, "separator": -1}, ValueError),
            ({"scored": True, "separator": b""}, ValueError),
            ({"scored": True, "separator": b";;"}, ValueError),
            ({"scored": True, "separator": 3.5}, TypeError),
            ({"scored": True, "separator": None}, TypeError),
            ({"scored": True, "separator": True}, TypeError),
            ({"scored": True, "default_score": INT32_MAX + 1}, ValueError),
            ({"scored": True, "default_score": INT32_MIN - 1}, ValueError),
            ({"scored": True, "default_score": "3"}, TypeError),
            ({"scored": True, "default_score": 3.0}, TypeError),
        ]
        for name, library in backends():
            with self.subTest(backend=name), through(library):
                for options, exception in cases:
                    with self.subTest(options=options):
                        with self.assertRaises(exception):
                            lexfind.WordList.from_bytes(b"cat;1\n", **options)
                        with self.assertRaises(exception):
                            lexfind.WordList(WORDS, **options)
                with self.assertRaises(TypeError):
                    lexfind.WordList.from_bytes(b"cat;1\n", True)  # options are keywords only

    def test_scores_of_a_list_without_them(self):
        for name, library in backends():
            with self.subTest(backend=name), through(library):
                with lexfind.WordList.from_bytes(b"cat\ncot\n") as plain:
                    self.assertFalse(plain.scored)
                    for call in [lambda: plain.score(0), lambda: plain.find_scored("cat"),
                                 lambda: plain.find("cat", min_score=0),
                                 lambda: plain.find("cat", by_score=True),
                                 lambda: plain.count("c%t", min_score=0),
                                 lambda: plain.letters("c%t", min_score=0)]:
                        with self.assertRaises(ValueError) as raised:
                            call()
                        self.assertIn("scored=True", str(raised.exception))
                with lexfind.WordList.from_bytes(b"cat;1\n", scored=True) as listed:
                    for line in [1, -1, 2 ** 40]:
                        with self.assertRaises(IndexError):
                            listed.score(line)
                    with self.assertRaises(TypeError):
                        listed.score("0")


class FoldCaseTest(unittest.TestCase):
    DATA = b"Cat\ncat\nCAT\nca-T\nDog\n3D\ncAt-s\n"

    def test_capitals_are_letters(self):
        # pattern, extended, words with fold_case, words without
        cases = [
            ("cat", False, ["Cat", "cat", "CAT", "ca-T"], ["cat"]),
            ("CAT", False, ["Cat", "cat", "CAT", "ca-T"], []),  # basic: capitals ignored
            ("C%T", False, ["Cat", "cat", "CAT", "ca-T"], []),
            ("c%t", False, ["Cat", "cat", "CAT", "ca-T"], ["cat"]),
            ("d%g", False, ["Dog"], []),
            ("*d", False, ["3D"], []),
            ("*at", False, ["Cat", "cat", "CAT", "ca-T"], ["Cat", "cat"]),
            ("CAT", True, ["Cat", "cat", "CAT", "ca-T"], ["cat"]),  # the richer syntax: letters
            ("c*", True, ["Cat", "cat", "CAT", "ca-T", "cAt-s"], ["ca-T", "cat", "cAt-s"]),
            ("d", True, ["3D"], []),
            ("[A-C]%t", True, ["Cat", "cat", "CAT", "ca-T"], ["cat"]),
        ]
        for name, library in backends():
            with self.subTest(backend=name), through(library):
                folded = lexfind.WordList.from_bytes(self.DATA, fold_case=True)
                plain = lexfind.WordList.from_bytes(self.DATA)
                for pattern, extended, with_fold, without in cases:
                    with self.subTest(pattern=pattern, extended=extended):
                        self.assertEqual(folded.find(pattern, extended=extended), with_fold)
                        self.assertEqual(plain.find(pattern, extended=extended), without)
                        self.assertEqual(folded.count(pattern, extended=extended), len(with_fold))
                        if "*" not in pattern:
                            self.assertEqual(folded.letters(pattern, extended=extended).total,
                                             len(with_fold))
                for word in ["Cat", "CAT", b"ca-T", "3D", "cAt-s"]:
                    self.assertIn(word, folded)
                for word in ["cAt", "ca-t", "DOG", "3d"]:
                    self.assertNotIn(word, folded)
                self.assertEqual(folded.letters("c%t").at(0), "c")
                folded.close()
                plain.close()

    def test_fold_case_is_the_list_lowered(self):
        # A folding list lists the lines that the list with its capitals lowered lists, for any
        # pattern whose capitals are lowered too.
        generator = random.Random(5)
        lines = random_list(generator, 400)
        data = b"\n".join(lines) + b"\n"
        lowered = b"\n".join(line.lower() for line in lines) + b"\n"
        for name, library in backends():
            with self.subTest(backend=name), through(library):
                folded = lexfind.WordList.from_bytes(data, fold_case=True)
                reference = lexfind.WordList.from_bytes(lowered)
                for _ in range(150):
                    pattern = random_basic(generator)
                    pattern = "".join(c.upper() if generator.random() < 0.3 else c for c in pattern)
                    with self.subTest(pattern=pattern):
                        self.assertEqual(folded.find_lines(pattern),
                                         reference.find_lines(pattern.lower()))
                        self.assertEqual(folded.find(pattern),
                                         [folded.word(line) for line in folded.find_lines(pattern)])


class SearchOptionsTest(unittest.TestCase):
    def test_hand_worked(self):
        # fold_case, pattern, options, words
        cases = [
            (False, "c%t", {}, ["cat", "cot", "cut"]),
            (False, "c%t", {"by_score": True}, ["cut", "cat", "cot"]),
            (False, "c%t", {"min_score": 0}, ["cat", "cut"]),
            (False, "c%t", {"min_score": 50}, ["cat", "cut"]),
            (False, "c%t", {"min_score": 51}, ["cut"]),
            (False, "c%t", {"limit": 2}, ["cat", "cot"]),
            (False, "c%t", {"limit": 0}, []),
            (False, "c%t", {"limit": 2 ** 70}, ["cat", "cot", "cut"]),
            (False, "c%t", {"limit": None, "min_score": None, "exclude": None},
             ["cat", "cot", "cut"]),
            (False, "c%t", {"by_score": True, "limit": 1}, ["cut"]),
            (False, "c%t", {"exclude": {0}}, ["cot", "cut"]),
            (False, "c%t", {"exclude": {0, 2}, "by_score": True}, ["cot"]),
            (False, "*at", {}, ["cat", "Cat", "scat"]),  # basic: by the part that matched
            (False, "*at", {"by_score": True}, ["cat", "scat", "Cat"]),
            (False, "*at", {"extended": True}, ["Cat", "cat", "scat"]),  # by the whole key
            (False, "%%t", {"extended": True, "by_score": True}, ["cut", "act", "cat", "cot"]),
            (False, "[ac]%t", {"extended": True}, ["act", "cat", "cot", "cut"]),
            (False, "[ac]%t", {"extended": True, "min_score": 50, "limit": 1}, ["act"]),
            (True, "c%t", {}, ["cat", "Cat", "cot", "cut"]),
            (True, "c%t", {"by_score": True}, ["cut", "cat", "Cat", "cot"]),
            (True, "c%t", {"by_score": True, "exclude": {0}}, ["cut", "Cat", "cot"]),
            (True, "*at", {"extended": True}, ["cat", "Cat", "scat"]),
        ]
        for name, library in backends():
            with self.subTest(backend=name), through(library):
                lists = {fold: lexfind.WordList.from_bytes(SCORED, scored=True, fold_case=fold)
                         for fold in (False, True)}
                for fold, pattern, options, expected in cases:
                    with self.subTest(fold=fold, pattern=pattern, options=options):
                        if isinstance(options.get("exclude"), set):
                            used = lexfind.Lines(options["exclude"])
                            options = dict(options, exclude=used)
                        listed = lists[fold]
                        self.assertEqual(listed.find(pattern, **options), expected)
                        self.assertEqual(listed.find(pattern.encode(), **options),
                                         [word.encode() for word in expected])
                        self.assertEqual(listed.count(pattern, **options), len(expected))
                        lines = listed.find_lines(pattern, **options)
                        self.assertEqual([listed.word(line) for line in lines], expected)
                        self.assertEqual(
                            listed.find_scored(pattern, **options),
                            [(listed.word(line), listed.score(line)) for line in lines])

    def test_richer_syntax_against_the_model(self):
        generator = random.Random(17)
        lines = random_list(generator, 300)
        scored = b"".join(line + b";" + str(rule_score(line.decode("latin-1"))).encode() + b"\n"
                          for line in lines)
        for name, library in backends():
            with self.subTest(backend=name), through(library):
                for fold in (False, True):
                    model = Model(scored, scored=True, fold_case=fold)
                    listed = lexfind.WordList.from_bytes(scored, scored=True, fold_case=fold)
                    for _ in range(250):
                        pattern = random_extended(generator)
                        options = random_options(generator, len(lines), True)
                        with self.subTest(fold=fold, pattern=pattern, options=options):
                            expected = model.with_options(model.extended_lines(pattern.encode()),
                                                          **model_options(options))
                            found = listed.find_lines(pattern, extended=True, **options)
                            self.assertEqual(found, expected)
                            self.assertEqual(listed.count(pattern, extended=True, **options),
                                             len(expected))
                            self.assertEqual(
                                listed.find(pattern.encode(), extended=True, **options),
                                [model.words[line] for line in expected])
                            self.assertEqual(listed.find_scored(pattern, extended=True, **options),
                                             [(model.words[line].decode("utf-8", "surrogateescape"),
                                               model.scores[line]) for line in expected])
                            if "*" not in pattern:
                                unlimited = model.with_options(
                                    model.extended_lines(pattern.encode()),
                                    **dict(model_options(options), limit=None, by_score=False))
                                positions = len(extended_items(pattern.encode()))
                                fit = listed.letters(pattern, extended=True, **options)
                                self.assertEqual(tuple(fit), model.letters(unlimited, positions))
                    listed.close()

    def test_basic_syntax_with_options_against_the_plain_search(self):
        # The plain search (checked against the command-line host elsewhere) gives the pattern's
        # own order; the options are the model's on top of it.
        generator = random.Random(23)
        lines = random_list(generator, 300)
        scored = b"".join(line + b";" + str(rule_score(line.decode("latin-1"))).encode() + b"\n"
                          for line in lines)
        for name, library in backends():
            with self.subTest(backend=name), through(library):
                for fold in (False, True):
                    model = Model(scored, scored=True, fold_case=fold)
                    listed = lexfind.WordList.from_bytes(scored, scored=True, fold_case=fold)
                    for _ in range(250):
                        pattern = random_basic(generator)
                        options = random_options(generator, len(lines), True)
                        with self.subTest(fold=fold, pattern=pattern, options=options):
                            plain = listed.find_lines(pattern)
                            self.assertEqual([listed.word(line) for line in plain],
                                             listed.find(pattern))
                            expected = model.with_options(plain, **model_options(options))
                            self.assertEqual(listed.find_lines(pattern, **options), expected)
                            self.assertEqual(listed.count(pattern, **options), len(expected))
                            self.assertEqual(listed.find(pattern, **options),
                                             [listed.word(line) for line in expected])
                            if "*" not in pattern:
                                unlimited = model.with_options(plain, **dict(
                                    model_options(options), limit=None, by_score=False))
                                fit = listed.letters(pattern, **options)
                                self.assertEqual(tuple(fit), model.letters(
                                    unlimited, basic_positions(pattern.encode(), fold)))
                    listed.close()

    def test_letters_on_a_whole_list_against_its_words(self):
        # The counts of letters, answered from the index, against the words find lists.
        package_tests.need_words(self)
        patterns = ["%%a%%", "s%%%%", "c%t", "%%%%%%%e", "%", "qu%%%", "zz%"]
        extended = ["[aeiou]%%%", "#@#@#", "s?[^aeiou]%", "[a-c][x-z]%"]
        generator = random.Random(3)
        for name, library in backends():
            with self.subTest(backend=name), through(library):
                for fold in (False, True):
                    with lexfind.WordList(WORDS, fold_case=fold) as listed:
                        model = Model(b"", fold_case=fold)  # for its key()
                        excluded = lexfind.Lines(generator.sample(range(len(listed)), 20000))
                        every = [(p, False) for p in patterns] + [(p, True) for p in extended]
                        for pattern, rich in every:
                            for options in [{}, {"exclude": excluded}]:
                                left_out = bool(options)
                                with self.subTest(fold=fold, pattern=pattern, exclude=left_out):
                                    found = listed.find(pattern.encode(), extended=rich, **options)
                                    fit = listed.letters(pattern, extended=rich, **options)
                                    counts = [[0] * 26 for _ in fit.counts]
                                    for word in found:
                                        for position, letter in enumerate(model.key(word)):
                                            counts[position][ord(letter) - 97] += 1
                                    self.assertEqual(fit, (counts, len(found)))
                                    self.assertEqual(fit.total, listed.count(pattern, extended=rich,
                                                                             **options))

    def test_letters_hand_worked(self):
        data = b"cat\ncot\ncut\ncar\nbat\ndog\n"
        # pattern, options, total, the letters at each position
        cases = [
            ("c%%", {}, 4, ["c", "aou", "rt"]),
            ("%a%", {}, 3, ["bc", "a", "rt"]),
            ("%a%", {"exclude": {0}}, 2, ["bc", "a", "rt"]),
            ("c-%%", {}, 4, ["c", "aou", "rt"]),  # basic: the "-" is passed over
            ("[bc]a[^r]", {"extended": True}, 2, ["bc", "a", "t"]),
            ("#@#", {"extended": True}, 6, ["bcd", "aou", "grt"]),
            ("%a%", {"limit": 1, "extended": True}, 3, ["bc", "a", "rt"]),  # no part in letters
            ("xyz", {}, 0, ["", "", ""]),
            ("%%%%", {}, 0, ["", "", "", ""]),
        ]
        for name, library in backends():
            with self.subTest(backend=name), through(library):
                with lexfind.WordList.from_bytes(data) as listed:
                    for pattern, options, total, letters in cases:
                        with self.subTest(pattern=pattern, options=options):
                            if "exclude" in options:
                                options = dict(options, exclude=lexfind.Lines(options["exclude"]))
                            fit = listed.letters(pattern, **options)
                            self.assertIsInstance(fit, lexfind.Letters)
                            self.assertEqual(fit.total, total)
                            self.assertEqual([fit.at(p) for p in range(len(fit.counts))], letters)
                            self.assertEqual([len(row) for row in fit.counts], [26] * len(letters))
                            counts, total_again = fit
                            self.assertEqual(total_again, total)
                            self.assertEqual(sum(counts[0]), total)

    def test_faults_of_a_pattern(self):
        # pattern, extended, the fault (a few words of the message), its index in the str
        # pattern, its offset in the bytes
        cases = [
            ("c1t", True, "means nothing", 1, 1),
            ("c t", True, "means nothing", 1, 1),
            ("a-t", True, "means nothing", 1, 1),
            ("]", True, "means nothing", 0, 0),
            ("ab\u65e5c", True, "means nothing", 2, 2),
            ("\u00e9a", True, "means nothing", 0, 0),
            ("c[t", True, "never closed", 1, 1),
            ("[", True, "never closed", 0, 0),
            ("ab[cd", True, "never closed", 2, 2),
            ("c[e-a]t", True, "runs backwards", 2, 2),
            ("c[ab-za-c-e]", True, "means nothing", 9, 9),
            ("c[-a]", True, "means nothing", 2, 2),
            ("c[a-]", True, "means nothing", 3, 3),
            ("c[]t", True, "holds no letter", 1, 1),
            ("c[^a-z]t", True, "holds no letter", 1, 1),
            ("c[!a-mn-z]t", True, "holds no letter", 1, 1),
        ]
        for name, library in backends():
            with self.subTest(backend=name), through(library):
                with lexfind.WordList.from_bytes(b"cat\ncot\n") as listed:
                    for pattern, extended, fault, pos, offset in cases:
                        with self.subTest(pattern=pattern):
                            with self.assertRaises(Fault) as modelled:
                                extended_items(pattern.encode())
                            self.assertEqual((modelled.exception.kind, modelled.exception.offset),
                                             (fault, offset))
                            for given, where in [(pattern, pos), (pattern.encode(), offset),
                                                 (bytearray(pattern.encode()), offset)]:
                                for call in [listed.find, listed.count, listed.find_lines,
                                             listed.letters]:
                                    with self.assertRaises(ValueError) as raised:
                                        call(given, extended=extended)
                                    error = raised.exception
                                    self.assertIn(fault, str(error))
                                    self.assertEqual(error.pos, where)
                                    self.assertEqual(error.pattern, given if type(given) is not
                                                     bytearray else bytes(given))
                            listed.find(pattern)  # the basic syntax takes any byte

    def test_letters_refuse_a_star(self):
        # pattern, extended, index in the str, offset in the bytes
        cases = [
            ("c*", False, 1, 1),
            ("*at", False, 0, 0),
            ("\u00e9%*", False, 2, 3),  # basic: the "\u00e9" is passed over, and is 2 bytes
            ("\udce9*", False, 1, 1),  # a byte that is not UTF-8, as os.fsdecode gives it
            ("c%*t", True, 2, 2),
        ]
        for name, library in backends():
            with self.subTest(backend=name), through(library):
                with lexfind.WordList.from_bytes(b"cat\n") as listed:
                    for pattern, extended, pos, offset in cases:
                        with self.subTest(pattern=pattern):
                            raw = pattern.encode("utf-8", "surrogateescape")
                            for given, where in [(pattern, pos), (raw, offset)]:
                                with self.assertRaises(ValueError) as raised:
                                    listed.letters(given, extended=extended)
                                self.assertEqual(raised.exception.pos, where)
                                self.assertIn("*", str(raised.exception))

    def test_options_that_are_refused(self):
        # options, exception
        cases = [
            ({"limit": -1}, ValueError),
            ({"limit": "1"}, TypeError),
            ({"limit": 1.0}, TypeError),
            ({"min_score": INT32_MAX + 1}, ValueError),
            ({"min_score": INT32_MIN - 1}, ValueError),
            ({"min_score": "1"}, TypeError),
            ({"exclude": {1}}, TypeError),
            ({"exclude": [1]}, TypeError),
            ({"exclude": 1}, TypeError),
            ({"colour": 1}, TypeError),
            ({"pattern": "cat"}, TypeError),
        ]
        for name, library in backends():
            with self.subTest(backend=name), through(library):
                with lexfind.WordList.from_bytes(SCORED, scored=True) as listed:
                    for options, exception in cases:
                        for method in ["find", "count", "find_lines", "find_scored", "letters"]:
                            with self.subTest(options=options, method=method):
                                with self.assertRaises(exception) as raised:
                                    getattr(listed, method)("c%t", **options)
                                if "colour" in options:
                                    self.assertIn(method + "()", str(raised.exception))
                    for pattern in [42, None, ["c%t"]]:
                        for method in ["find", "count", "find_lines", "find_scored", "letters"]:
                            with self.subTest(pattern=pattern, method=method):
                                with self.assertRaises(TypeError):
                                    getattr(listed, method)(pattern, limit=1)
                    with self.assertRaises(TypeError):
                        listed.find("c%t", True)  # options are keywords only
                    self.assertEqual(listed.find("c%t", min_score=INT32_MIN), ["cat", "cot", "cut"])
                    self.assertEqual(listed.find("c%t", min_score=INT32_MAX), [])

    def test_patterns_of_every_type_with_options(self):
        class Text(str):
            pass

        for name, library in backends():
            with self.subTest(backend=name), through(library):
                with lexfind.WordList.from_bytes(SCORED, scored=True) as listed:
                    # pattern, the words it gives
                    cases = [("c%t", ["cot", "cut"]), (b"c%t", [b"cot", b"cut"]),
                             (bytearray(b"c%t"), [b"cot", b"cut"]),
                             (memoryview(b"c%t"), [b"cot", b"cut"]), (Text("c%t"), ["cot", "cut"])]
                    used = lexfind.Lines([0])
                    for pattern, expected in cases:
                        with self.subTest(pattern=pattern):
                            found = listed.find(pattern, exclude=used)
                            self.assertEqual(found, expected)
                            self.assertEqual([type(w) for w in found], [type(w) for w in expected])
                            pairs = listed.find_scored(pattern, exclude=used)
                            self.assertEqual([type(w) for w, _ in pairs],
                                             [type(w) for w in expected])
                            self.assertEqual(listed.count(pattern, exclude=used), 2)

    def test_closed_list(self):
        for name, library in backends():
            with self.subTest(backend=name), through(library):
                listed = lexfind.WordList.from_bytes(SCORED, scored=True)
                listed.close()
                for call in [lambda: listed.find("c%t", limit=1),
                             lambda: listed.count("c%t", limit=1),
                             lambda: listed.find_lines("c%t"), lambda: listed.find_scored("c%t"),
                             lambda: listed.letters("c%t"), lambda: listed.score(0),
                             lambda: listed.word(0), lambda: listed.scored]:
                    with self.assertRaises(ValueError):
                        call()

    def test_word_by_line(self):
        for name, library in backends():
            with self.subTest(backend=name), through(library):
                with lexfind.WordList.from_bytes(package_tests.SMALL) as listed:
                    self.assertEqual([listed.word(line) for line in range(len(listed))],
                                     list(listed))
                    for line in [-1, len(listed), 2 ** 40]:
                        with self.assertRaises(IndexError):
                            listed.word(line)
                    with self.assertRaises(TypeError):
                        listed.word("0")


class LinesTest(unittest.TestCase):
    def test_a_set_of_ints(self):
        # Each step on a Lines and on a set; after each, the two hold the same, and a search that
        # leaves the lines out lists what the set leaves.
        steps = [
            lambda s: s.add(3), lambda s: s.add(3), lambda s: s.add(0), lambda s: s.add(49),
            lambda s: s.discard(3), lambda s: s.discard(3), lambda s: s.add(2 ** 32 - 1),
            lambda s: s.__ior__({5, 6, 7}), lambda s: s.__isub__({6, 100}),
            lambda s: s.remove(5), lambda s: s.clear(), lambda s: s.add(True),
            lambda s: s.__ior__(set(range(10, 20))), lambda s: s.__iand__({1, 10, 11}),
        ]
        for name, library in backends():
            with self.subTest(backend=name), through(library):
                with lexfind.WordList.from_bytes(b"cat\n" * 50) as listed:
                    lines, model = lexfind.Lines(), set()
                    for i, step in enumerate(steps):
                        with self.subTest(step=i):
                            step(lines)
                            step(model)
                            self.assertEqual(set(lines), model)
                            self.assertEqual(list(lines), sorted(model))
                            self.assertEqual(len(lines), len(model))
                            self.assertEqual(lines, model)
                            self.assertEqual(listed.find_lines("cat", exclude=lines),
                                             [line for line in range(50) if line not in model])
                            self.assertEqual(listed.count("cat", exclude=lines),
                                             50 - len(model & set(range(50))))
                            for line in range(-1, 51):
                                self.assertEqual(line in lines, line in model)
                    with self.assertRaises(KeyError):
                        lines.remove(12345)
                    self.assertEqual(repr(lexfind.Lines([7, 2])), "lexfind.Lines([2, 7])")
                    copy = pickle.loads(pickle.dumps(lexfind.Lines([4, 1])))
                    self.assertEqual((type(copy), list(copy)), (lexfind.Lines, [1, 4]))
                    self.assertEqual(listed.count("cat", exclude=copy), 48)
                    for bad, exception in [(-1, ValueError), (2 ** 32, ValueError),
                                           ("1", TypeError), (1.0, TypeError), (None, TypeError)]:
                        with self.assertRaises(exception):
                            lines.add(bad)
                        with self.assertRaises(exception):
                            lexfind.Lines([bad])
                    self.assertNotIn("1", lines)

    def test_one_set_for_several_lists_and_changes_between_searches(self):
        for name, library in backends():
            with self.subTest(backend=name), through(library):
                first = lexfind.WordList.from_bytes(b"cat\ncot\ncut\n")
                second = lexfind.WordList.from_bytes(b"cut\ncat\n")
                used = lexfind.Lines([1])

                def both():
                    return first.find("c%t", exclude=used), second.find("c%t", exclude=used)

                self.assertEqual(both(), (["cat", "cut"], ["cut"]))
                used.add(0)
                self.assertEqual(both(), (["cut"], []))
                used.clear()
                self.assertEqual(first.find("c%t", exclude=used), ["cat", "cot", "cut"])
                self.assertEqual(first.find("c%t", exclude=lexfind.Lines([2])), ["cat", "cot"])
                del used
                gc.collect()
                self.assertEqual(first.find("c%t", exclude=lexfind.Lines([0])), ["cot", "cut"])

    def test_changes_while_other_threads_search(self):
        for name, library in backends():
            with self.subTest(backend=name), through(library):
                listed = lexfind.WordList.from_bytes(b"cat\n" * 400)
                used = lexfind.Lines()
                stop = threading.Event()
                failures = []

                def change():
                    while not stop.is_set():
                        for line in range(0, 400, 2):
                            used.add(line)
                        for line in range(0, 400, 2):
                            used.discard(line)

                odd = set(range(1, 400, 2))  # never left out

                def search():
                    for _ in range(300):
                        count = listed.count("cat", exclude=used)
                        found = listed.find_lines("*", exclude=used)
                        if (not 200 <= count <= 400 or not odd <= set(found)
                                or not set(found) <= set(range(400))):
                            failures.append((count, len(found)))

                changer = threading.Thread(target=change)
                searchers = [threading.Thread(target=search) for _ in range(3)]
                changer.start()
                for thread in searchers:
                    thread.start()
                for thread in searchers:
                    thread.join()
                stop.set()
                changer.join()
                self.assertEqual(failures, [])
                listed.close()

    def test_lines_of_another_backend_are_refused(self):
        libraries = package_tests.BothWaysTest.backends()
        if len(libraries) < 2:
            self.skipTest("no compiled module to put beside ctypes")
        with through(libraries["ctypes"]):
            words = lexfind.WordList.from_bytes(b"cat\n")
        with through(libraries["module"]):
            lines = lexfind.Lines([0])
        with self.assertRaises(TypeError):
            words.find("cat", exclude=lines)


class EagerStringsTest(unittest.TestCase):
    LISTS = [package_tests.SMALL, b"c\0at\ncat\nca\0\0t\n\0cat\ncat\0\n\0\n",
             b"cat;5\nca\xfft;6\ncot\n", b"", b"\n\n"]
    PATTERNS = ["*", "*at", "c%t", "caf", "%%%", "*a*", "", "ca\0t"]

    def test_the_same_results(self):
        for name, library in backends():
            with self.subTest(backend=name), through(library):
                for data in self.LISTS:
                    with self.subTest(data=data[:20]):
                        options = {"scored": True, "default_score": 0} if b";5" in data else {}
                        lazy = lexfind.WordList.from_bytes(data, **options)
                        eager = lexfind.WordList.from_bytes(data, eager_strings=True, **options)
                        self.assertEqual(list(eager), list(lazy))
                        for pattern in self.PATTERNS:
                            for given in [pattern, pattern.encode()]:
                                self.assertEqual(eager.find(given), lazy.find(given))
                                self.assertEqual(eager.find(given, limit=3),
                                                 lazy.find(given, limit=3))
                                if "\0" not in pattern:  # a byte the richer syntax refuses
                                    self.assertEqual(eager.find(given, extended=True),
                                                     lazy.find(given, extended=True))
                        if eager.scored:
                            self.assertEqual(eager.find_scored("*"), lazy.find_scored("*"))

    def test_searches_give_the_objects_made_at_open(self):
        for name, library in backends():
            with self.subTest(backend=name), through(library):
                data = package_tests.SMALL * 3
                with lexfind.WordList.from_bytes(data, eager_strings=True) as eager:
                    for options in [{}, {"extended": True}, {"limit": 5}]:
                        found = eager.find("*", **options)
                        lines = eager.find_lines("*", **options)
                        self.assertEqual(len(found), len(lines))
                        for word, line in zip(found, lines):
                            self.assertIs(word, eager.word(line))
                    self.assertTrue(all(a is b for a, b in zip(eager, eager)))

    def test_first_search_makes_no_string(self):
        # Through the compiled module, the first search of every word of an eager list takes
        # memory for its list alone (8 bytes a word); one that made the words' str would take
        # some 50 more a word. (Through ctypes the results are the objects made at open, above.)
        libraries = package_tests.BothWaysTest.backends()
        if "module" not in libraries:
            self.skipTest("no compiled module")
        letters = ALPHABET
        data = b"".join((a + b + c + d).encode() + b"\n" for a in letters[:10]
                        for b in letters for c in letters[:10] for d in letters[:8])
        with through(libraries["module"]):
            for eager_strings, bound in [(True, 16), (False, None)]:
                with lexfind.WordList.from_bytes(data, eager_strings=eager_strings) as listed:
                    tracemalloc.start()
                    try:
                        found = listed.find("%%%%")
                        _, peak = tracemalloc.get_traced_memory()
                    finally:
                        tracemalloc.stop()
                    self.assertEqual(len(found), len(listed))
                    if bound is not None:
                        self.assertLess(peak, bound * len(found))
                    else:  # the lazy list made them now: the measure tells the two apart
                        self.assertGreater(peak, 40 * len(found))
                    del found


class BothBackendsTest(unittest.TestCase):
    """The compiled module and ctypes give the same answers and the same errors."""

    def test_same_outcomes(self):
        libraries = package_tests.BothWaysTest.backends()
        if len(libraries) < 2:
            self.skipTest("no compiled module to put beside ctypes")
        generator = random.Random(29)
        data = b"".join(line + b";" + str(rule_score(line.decode("latin-1"))).encode() + b"\n"
                        for line in random_list(generator, 200)) + b"no score\n"
        patterns = ([random_extended(generator) for _ in range(40)]
                    + [random_basic(generator) for _ in range(40)]
                    + ["c[t", "c[e-a]", "\u00e9*", "c1t", "", "*"])
        options = [random_options(generator, 201, True) for _ in range(len(patterns))]
        excluded = [sorted(o.pop("exclude")) if "exclude" in o else None for o in options]

        def outcome(call):
            try:
                return call()
            except Exception as error:  # the test compares what each backend raised
                return (type(error).__name__, str(error), getattr(error, "pos", None),
                        getattr(error, "lineno", None))

        seen = {}
        for name, library in libraries.items():
            with through(library):
                answers = [outcome(lambda: lexfind.WordList.from_bytes(data, scored=True))]
                for fold in (False, True):
                    listed = lexfind.WordList.from_bytes(data, scored=True, default_score=-7,
                                                         fold_case=fold)
                    for pattern, option, lines in zip(patterns, options, excluded):
                        option = dict(option)
                        if lines is not None:
                            option["exclude"] = lexfind.Lines(lines)
                        for extended in (False, True):
                            for call in [listed.find, listed.count, listed.find_lines,
                                         listed.find_scored, listed.letters]:
                                answers.append(outcome(
                                    lambda: call(pattern, extended=extended, **option)))
                                answers.append(outcome(
                                    lambda: call(pattern.encode(), extended=extended, **option)))
                    answers.append([listed.score(line) for line in range(len(listed))])
                    listed.close()
                seen[name] = answers
        self.assertEqual(seen["module"], seen["ctypes"])


if __name__ == "__main__":
    unittest.main()
