"""bench/crossword_peer.py: the word index a Python crossword program writes for itself, the peer
of the Python package in bench/python_bench.py.

A filler asks for words of a known length with some letters known (`%%a%%%e%`). The usual answer
in Python: a set of words for each (length, position, letter), and for a pattern the intersection
of the sets of its known letters, the smallest set first; a pattern with no known letter takes
every word of its length. Words are held by number in these sets (ints hash faster than strings,
and a list may hold one word twice, which lexfind lists twice).

The words are read as lexfind reads them: every LF-ended line, CR bytes dropped; a word takes part
when its first byte is a letter a to z, and only its letters a to z count. It answers the
crossword kind of pattern (no leading "*"; a trailing "*" takes every length from the core's up).

find() gives the words in lexfind's order (by number of letters, then alphabetically by the
letters, then by position in the list), so that both answers can be compared: the words are
numbered in that order, and the numbers found are sorted. find_unordered() leaves out the sort,
which a program that needs no order would; the benchmark reports both.
"""

LETTERS = b"abcdefghijklmnopqrstuvwxyz"
_NOT_LETTERS = bytes(b for b in range(256) if b not in LETTERS)
_EMPTY = frozenset()


class CrosswordPeer:
    def __init__(self, data):
        lines = data.split(b"\n")[:-1]  # the bytes after the last LF are no word
        entries = []
        for position, line in enumerate(lines):
            line = line.replace(b"\r", b"")
            if not line or line[0] not in LETTERS:
                continue
            letters = line.translate(None, _NOT_LETTERS)
            entries.append((len(letters), letters, position, line))
        entries.sort()  # lexfind's order for whole words
        self.words = [line.decode("utf-8", "surrogateescape") for _, _, _, line in entries]
        self.sets = {}
        self.by_length = {}
        for number, (length, letters, _, _) in enumerate(entries):
            first = self.by_length.setdefault(length, [number, number])
            first[1] = number + 1
            for place, letter in enumerate(letters.decode("ascii")):
                key = (length, place, letter)
                known = self.sets.get(key)
                if known is None:
                    known = self.sets[key] = set()
                known.add(number)
        self.longest = max(self.by_length, default=0)

    def _numbers(self, pattern, ordered):
        """The numbers of the words `pattern` lists: each length's in order when `ordered`."""
        trailing = pattern.endswith("*")
        core = pattern[:-1] if trailing else pattern
        if core.startswith("*"):
            raise ValueError("the peer answers crossword patterns only: " + pattern)
        core = [c for c in core if c == "%" or "a" <= c <= "z"]
        known = [(place, letter) for place, letter in enumerate(core) if letter != "%"]
        lengths = range(len(core), self.longest + 1) if trailing else (len(core),)
        found = []
        for length in lengths:
            if not known:
                span = self.by_length.get(length)
                if span:
                    found.extend(range(span[0], span[1]))
                continue
            sets = [self.sets.get((length, place, letter), _EMPTY) for place, letter in known]
            sets.sort(key=len)
            numbers = sets[0].intersection(*sets[1:])
            found.extend(sorted(numbers) if ordered else numbers)
        return found

    def find(self, pattern):
        """The words, in lexfind's order."""
        words = self.words
        return [words[n] for n in self._numbers(pattern, True)]

    def find_unordered(self, pattern):
        """The same words in no particular order."""
        words = self.words
        return [words[n] for n in self._numbers(pattern, False)]

    def count(self, pattern):
        return len(self._numbers(pattern, False))
