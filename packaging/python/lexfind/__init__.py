"""lexfind: word-pattern queries against a word list.

    import lexfind

    with lexfind.WordList("/usr/share/dict/american-english") as words:
        words.find("c%t")        # ['cat', 'cot', 'cut']: str in, str out
        words.find(b"c%t")       # [b'cat', b'cot', b'cut']: bytes in, bytes out
        words.count("*ing")      # how many find would list, without listing them
        "cat" in words           # whether a line is "cat", byte for byte
        list(words)              # every line, in file order

    banned = lexfind.WordList.from_bytes(b"cot\\ncut\\n")   # a list from bytes in memory

    # A scored list ("word;score" lines), A to Z searched as a to z, every str made at once:
    scored = lexfind.WordList("scored.txt", scored=True, fold_case=True, eager_strings=True)
    scored.find("c%t", by_score=True, limit=2)      # the two best-scored words of c%t
    scored.find_scored("c%t")                       # [('cat', 50), ('cot', 20), ...]
    scored.find("[bc]a[^t]", extended=True)         # the richer syntax
    used = lexfind.Lines()                          # lines to leave out, the caller's to change
    scored.count("c%t", exclude=used, min_score=10)
    scored.letters("c%t").at(1)                     # 'aou': the letters that fit the %

Word lists. Every LF-ended line is a word, empty lines included; CR bytes are dropped wherever
they stand; the bytes after the last LF are not a word. Other bytes stay in the word as they are,
but only the letters a to z are indexed.

The pattern syntax and the order of results: see lexfind_api.h, the handle-based C header
(installed as include/lexfind_api.h), which says too what a scored list's lines are, what
fold_case changes, and the richer syntax (extended=True).

Options. WordList(path) and WordList.from_bytes(data) take scored, separator, default_score,
fold_case and eager_strings by keyword; find, count, find_lines, find_scored and letters take
extended, min_score, by_score, limit and exclude. A list's line without a score and a pattern the
richer syntax refuses are ValueErrors that say where (lineno; pos).

Text. Words are bytes as they stand in the list. A str pattern is encoded as UTF-8 and its
results are decoded from UTF-8; bytes that are not UTF-8 become lone surrogates, as os.fsdecode
makes them, so word.encode("utf-8", "surrogateescape") gives the word's bytes back. A bytes-like
pattern (bytes, bytearray, memoryview) gives bytes.

Threads. A WordList never changes once loaded: any number of threads may search one list, or
several, at the same time. close() may be called from any thread at any time: a search that is
running finishes on the list first, and the list's memory goes when the last one returns.

Words as objects. Where the compiled module lexfind._speedups is there (the Linux x86-64 wheel for
CPython 3.10 and later), a list makes each word's str or bytes object once, on the first search
that lists it, and every later result list holds that same object; they are given back with the
list. Elsewhere, or with LEXFIND_CTYPES=1, the package calls the library through ctypes and
makes the objects anew for each search. The results are the same either way: find and count are
the same code, and only the crossing into the library differs (lexfind._native says how). A list
opened with eager_strings=True makes every line's str when it opens, so that no search pays for
them; through ctypes its str searches then hand out those objects too.

Lexfind is the class of the package's first versions, kept: load(path) gives True or False and
find(pattern) a list, on a list of its own.

    python3 -m lexfind WORDS PATTERN...

prints each pattern's results, one per line, as the command-line host does.
"""
import collections as _collections
import collections.abc as _abc
import itertools as _itertools
import operator as _operator
import os as _os
import sys as _sys

from . import _native

try:
    from ._version import __version__
except ImportError:  # run from the source tree, not installed: the library's own version
    __version__ = _native.library().version_text

__all__ = ["WordList", "Lines", "Letters", "Lexfind", "main", "__version__"]

_CLOSED = "the word list is closed"
_INT32 = (-(1 << 31), (1 << 31) - 1)
_LETTERS = "abcdefghijklmnopqrstuvwxyz"
_tuple_new = tuple.__new__

def _exact_pattern(pattern):
    """The pattern as a handle takes it: a str, or a bytes-like object's bytes, each of exactly
    that type; anything else is a TypeError. A str subclass is copied as it stands, whatever it
    says of itself."""
    if isinstance(pattern, str):
        return str.__str__(pattern)
    try:
        view = memoryview(pattern)
    except TypeError:
        raise TypeError("a lexfind pattern is str or bytes, not " + type(pattern).__name__) from None
    with view:
        return view.tobytes()


def _path_bytes(path):
    """The path as the bytes to open, and as it goes into an OSError's filename."""
    name = _os.fspath(path)  # TypeError for what is no path
    if not isinstance(name, (str, bytes)):
        raise TypeError("a word list's path is str, bytes or os.PathLike, not "
                        + type(path).__name__)
    raw = _os.fsencode(name)
    if b"\0" in raw:
        raise ValueError("embedded null byte in the path")
    return raw, name


def _int32(value, name):
    """`value` as a 32-bit score: TypeError for what is no integer, ValueError out of range."""
    try:
        number = _operator.index(value)
    except TypeError:
        raise TypeError("%s is an int, not %s" % (name, type(value).__name__)) from None
    if not _INT32[0] <= number <= _INT32[1]:
        raise ValueError("%s is a 32-bit score, -2**31 to 2**31 - 1, not %d" % (name, number))
    return number


def _open_options(scored, separator, default_score, fold_case):
    """(options, separator, default score) for lexfind_list_open_with from WordList's keywords;
    None for a list opened without options."""
    if not scored:
        if default_score is not None:
            raise ValueError("default_score is for a scored list (scored=True)")
        if not (type(separator) is str and separator == ";"):
            raise ValueError("separator is for a scored list (scored=True)")
        return (_native.OPEN_FOLD_CASE, 0, 0) if fold_case else None
    if isinstance(separator, str):
        code = ord(separator) if len(separator) == 1 else -1
        if not 0 <= code < 128:
            raise ValueError("a separator is one ASCII character, or one byte as bytes or an int; "
                             "not %r" % (separator,))
    elif isinstance(separator, (bytes, bytearray)):
        if len(separator) != 1:
            raise ValueError("a separator is one byte, not %r" % (separator,))
        code = separator[0]
    elif isinstance(separator, int) and not isinstance(separator, bool):
        code = separator
        if not 0 <= code <= 255:
            raise ValueError("a separator is a byte, 0 to 255, not %d" % code)
    else:
        raise TypeError("a separator is str, bytes or int, not " + type(separator).__name__)
    if code in (10, 13) or 97 <= code <= 122:
        raise ValueError("a separator is any byte but LF, CR and the letters a to z, not %r"
                         % chr(code))
    options = _native.OPEN_SCORED | (_native.OPEN_FOLD_CASE if fold_case else 0)
    if default_score is None:
        return options, code, 0
    return options | _native.OPEN_DEFAULT_SCORE, code, _int32(default_score, "default_score")


def _query(method, options):
    """The query a handle takes (lexfind._native's QUERY) for the keyword options of a search;
    TypeError, as for any call, for an option of another name."""
    syntax = has_minimum = minimum = order = 0
    limit = -1
    lines = None
    for name, value in options.items():
        if name == "exclude":
            if value is not None:
                if not isinstance(value, Lines):
                    raise TypeError("exclude takes a lexfind.Lines, not " + type(value).__name__)
                lines = value._handle
        elif name == "extended":
            syntax = _native.SYNTAX_EXTENDED if value else _native.SYNTAX_BASIC
        elif name == "min_score":
            if value is not None:
                has_minimum, minimum = 1, _int32(value, "min_score")
        elif name == "by_score":
            order = _native.ORDER_SCORE if value else _native.ORDER_PATTERN
        elif name == "limit":
            if value is not None:
                try:
                    limit = _operator.index(value)
                except TypeError:
                    raise TypeError("limit is an int or None, not "
                                    + type(value).__name__) from None
                if limit < 0:
                    raise ValueError("limit is 0 or more, not %d" % limit)
                if limit > _sys.maxsize:
                    limit = -1  # more than any list holds: no limit
        else:
            raise TypeError("%s() got an unexpected keyword argument %r" % (method, name))
    return (syntax, has_minimum, minimum, order, limit, lines)


class Letters(_collections.namedtuple("Letters", ("counts", "total"))):
    """The letters that fit a pattern, as WordList.letters gives them: `counts`, for each position
    of the pattern, a list of 26 numbers, how many of the words the pattern lists have a, b, ...,
    z there; `total`, how many words it lists."""

    __slots__ = ()

    def at(self, position):
        """The letters, a to z, that at least one of the words has at `position` (0 first), as a
        str: "" when no word fits."""
        return "".join(_itertools.compress(_LETTERS, self.counts[position]))


class Lines(_abc.MutableSet):
    """A set of line numbers (0 first, as find_lines gives them) for searches to leave out:
    find(pattern, exclude=lines), and every other search given exclude=lines, lists no word on
    these lines. The set is the caller's: it may change between searches (a filler adds the line
    of each word it places, and discards it when it takes the word back) and serve any number of
    lists.

    A set of ints 0 to 2**32 - 1, as set is: add, discard, remove, clear, in, len, iteration (in
    ascending order), |=, -= and the rest of collections.abc.MutableSet. Lines(iterable) holds the
    lines of `iterable`. Threads may change the set while others search with it: a change waits
    for the searches that read it, and a search for a change."""

    __slots__ = ("_handle", "_held", "__weakref__")

    def __init__(self, lines=()):
        self._handle = _native.library().backend.lines()
        self._held = set()
        for line in lines:
            self.add(line)

    def add(self, line):
        """Adds `line`; adding a line the set holds is no change."""
        try:
            number = _operator.index(line)
        except TypeError:
            raise TypeError("a line is an int, not " + type(line).__name__) from None
        if number not in self._held:
            if not 0 <= number < 1 << 32:
                raise ValueError("a line is 0 to 2**32 - 1, not %d" % number)
            self._handle.add(number)
            self._held.add(number)

    def discard(self, line):
        """Takes `line` out; one the set does not hold is no change."""
        if line in self._held:
            self._handle.remove(line)
            self._held.discard(line)

    def clear(self):
        """Empties the set."""
        self._handle.clear()
        self._held.clear()

    def __contains__(self, line):
        return line in self._held

    def __iter__(self):
        return iter(sorted(self._held))

    def __len__(self):
        return len(self._held)

    def __reduce_ex__(self, protocol):
        return type(self), (sorted(self._held),)

    def __repr__(self):
        return "lexfind.Lines(%r)" % sorted(self._held)


class WordList:
    """A word list, loaded and indexed; searched with find() and count().

    WordList(path) reads the file at `path` (str, bytes or os.PathLike); WordList.from_bytes(data)
    takes the list's bytes themselves. A failed load raises FileNotFoundError, IsADirectoryError,
    PermissionError or, for other read failures, OSError (errno EIO: the file gave fewer or more
    bytes than its size, or is no regular file; errno EFBIG: a list of 4 GiB or more), each with
    the filename; or MemoryError when the list's index would not fit in memory (more than half of
    what the process may have).

    Both take these options by keyword:
      scored=True         every line is a word, the separator and a score ("cat;50"): the scores
                          of find_scored() and score(), and of the options min_score and by_score
      separator=";"       a scored list's separator: one ASCII character, one byte (bytes) or a
                          byte's number; any but LF, CR and a to z
      default_score=N     the score of a scored list's line that has none; without it such a line
                          is a ValueError, whose lineno is that line (from 1)
      fold_case=True      A to Z are the letters a to z, in the list and in patterns ("Cat" is
                          found by "cat", and listed as "Cat")
      eager_strings=True  every line's str made when the list opens, instead of by the first
                          search that lists it
    Options that do not go together (separator or default_score without scored=True, a separator
    of the letters a to z) are a ValueError.

    Close it with close() or a with block; after that, every method but close() raises
    ValueError. Threads: see the module's help.
    """

    # The backend's handle of the list (lexfind._native says what it has), None once closed.
    _handle = None
    # Whether the list indexes A to Z as letters (fold_case): what "in" looks for.
    _fold_case = False

    def __init__(self, path, *, scored=False, separator=";", default_score=None, fold_case=False,
                 eager_strings=False):
        self._handle = None
        options = _open_options(scored, separator, default_score, fold_case)
        raw, name = _path_bytes(path)
        if options is None:
            handle = _native.library().open(raw, name)
        else:
            handle = _native.library().open_with(raw, name, *options)
        self._opened(handle, fold_case, eager_strings)

    def _opened(self, handle, fold_case, eager_strings):
        if eager_strings:
            handle.make_strings()
        self._fold_case = bool(fold_case)
        self._handle = handle

    @classmethod
    def from_bytes(cls, data, *, scored=False, separator=";", default_score=None, fold_case=False,
                   eager_strings=False):
        """The word list whose bytes are `data` (bytes, bytearray, memoryview or any object with
        the buffer protocol), the same words that a file of those bytes gives, with the options
        of WordList(path). The bytes are copied: `data` may change afterwards."""
        options = _open_options(scored, separator, default_score, fold_case)
        if type(data) is not bytes:
            try:
                view = memoryview(data)
            except TypeError:
                raise TypeError("WordList.from_bytes takes a bytes-like object, not "
                                + type(data).__name__) from None
            with view:
                data = view.tobytes()
        self = cls.__new__(cls)
        if options is None:
            handle = _native.library().from_bytes(data)
        else:
            handle = _native.library().from_bytes_with(data, *options)
        self._opened(handle, fold_case, eager_strings)
        return self

    def _open_handle(self):
        """The handle, or ValueError once the list is closed."""
        handle = self._handle
        if handle is None:
            raise ValueError(_CLOSED)
        return handle

    # find and count hand str and bytes to the handle as they are, which takes them exactly str or
    # bytes and raises TypeError for anything else: most patterns are exactly one or the other,
    # and the search itself may take a tenth of a microsecond, about what a call of _open_handle
    # or two type() tests cost. Only a pattern of another type (a bytearray, a str subclass) comes
    # back for _exact_pattern. The options come as **options, whose empty dict costs a call
    # without them some 100 instructions more than the type() test it replaces (3 to 4 per cent
    # of the shortest searches, under the noise of a timing): the least of the ways to take
    # optional keywords. Keyword-only parameters cost more (their defaults are looked up by name
    # on every call), and so do positional ones with defaults (each one tested). A call with
    # options builds a query and searches with lexfind_search.
    def find(self, pattern, **options):
        """The words that `pattern` lists, in order: a list of str for a str pattern, of bytes for
        a bytes-like one; empty when nothing matches. The pattern syntax and the order of
        results: see lexfind_api.h, the handle-based C header (installed as
        include/lexfind_api.h). TypeError for a pattern of another type; MemoryError when memory
        ran out.

        Options, by keyword (count, find_lines, find_scored and letters take them too):
          extended=True   the richer syntax: "[abc]", "[^abc]", "@", "#", "?", "*" anywhere; a
                          pattern it refuses is a ValueError whose pos is the fault's index
          min_score=N     only the words scored N or more (a scored list)
          by_score=True   highest score first, ties in the pattern's order (a scored list)
          limit=K         only the first K words of that order
          exclude=lines   none of the words on these lines (a lexfind.Lines)
        min_score and by_score on a list without scores are a ValueError.
        """
        handle = self._handle
        if handle is None:
            raise ValueError(_CLOSED)
        if options:
            return self._search(handle, pattern, "find", options, _native.WORDS)
        try:
            return handle.find(pattern)
        except TypeError:
            if type(pattern) is str or type(pattern) is bytes:
                raise
        return handle.find(_exact_pattern(pattern))

    def count(self, pattern, **options):
        """How many words find(pattern, **options) would list, without listing them (with a
        limit, at most that many). TypeError for a pattern that is neither str nor bytes-like;
        MemoryError when memory ran out."""
        handle = self._handle
        if handle is None:
            raise ValueError(_CLOSED)
        if options:
            query = _query("count", options)
            if query != _native.DEFAULT_QUERY:
                try:
                    return handle.search_count(pattern, query)
                except TypeError:
                    if type(pattern) is str or type(pattern) is bytes:
                        raise
                return handle.search_count(_exact_pattern(pattern), query)
        try:
            return handle.count(pattern)
        except TypeError:
            if type(pattern) is str or type(pattern) is bytes:
                raise
        return handle.count(_exact_pattern(pattern))

    @staticmethod
    def _search(handle, pattern, method, options, what):
        """A search with options, through lexfind_search; one whose options are all the defaults
        lists its words as find does."""
        query = _query(method, options)
        if what == _native.WORDS and query == _native.DEFAULT_QUERY:
            return handle.find(_exact_pattern(pattern))
        try:
            return handle.search(pattern, query, what)
        except TypeError:  # as in find: a pattern not exactly str or bytes, or lines of another
            if type(pattern) is str or type(pattern) is bytes:  # backend
                raise
        return handle.search(_exact_pattern(pattern), query, what)

    def find_lines(self, pattern, **options):
        """The line (0 first, every line counted) of each word that find(pattern, **options)
        lists, in the same order: what score(), word() and a Lines take."""
        return self._search(self._open_handle(), pattern, "find_lines", options, _native.LINES)

    def find_scored(self, pattern, **options):
        """(word, score) for each word that find(pattern, **options) lists, in the same order.
        ValueError for a list without scores."""
        return self._search(self._open_handle(), pattern, "find_scored", options,
                            _native.SCORED_WORDS)

    def letters(self, pattern, **options):
        """The letters that fit a pattern without "*": a Letters of how many of the words it lists
        have each letter a to z at each of its positions, and how many it lists. It takes find's
        options; extended, min_score and exclude change which words count, limit and by_score
        none.

            fit = words.letters("c%t")
            fit.total        # 3: cat, cot, cut
            fit.counts[1]    # 26 numbers: 1 for a, o and u, 0 for the others
            fit.at(1)        # "aou"

        The positions are the pattern's letters and "%" (and in the richer syntax its other
        one-letter items: ".", "?", sets, "@", "#"), from the first. A "*" is a ValueError whose
        pos is its index."""
        handle = self._open_handle()
        query = _query("letters", options)
        try:
            found = handle.letters(pattern, query)
        except TypeError:
            if type(pattern) is str or type(pattern) is bytes:
                raise
            found = handle.letters(_exact_pattern(pattern), query)
        return _tuple_new(Letters, found)  # (counts, total), without namedtuple's __new__

    @property
    def scored(self):
        """True for a list opened with scored=True."""
        return self._open_handle().scored

    def score(self, line):
        """The score of the word on line `line` (0 first). IndexError past the end; ValueError
        for a list without scores."""
        handle = self._open_handle()
        number = _operator.index(line)
        if not 0 <= number < handle.size:
            raise IndexError("no such line in the word list")
        return handle.score(number)

    def word(self, line):
        """The word on line `line` (0 first) as str, the object a search that lists it gives.
        IndexError past the end."""
        return self._open_handle().line(_operator.index(line), True)

    def __len__(self):
        """The number of words (lines) in the list."""
        return self._open_handle().size

    def __iter__(self):
        """The words of the list, line by line in file order (every line a word, empty ones and
        those no pattern lists included), as str decoded as find decodes them."""
        handle = self._open_handle()
        return map(handle.line, range(handle.size), _itertools.repeat(True))

    def __contains__(self, word):
        """Whether a line of the list is `word` (str, or bytes-like), byte for byte. Answered from
        the index: the words whose letters are the word's, then compared whole; only a word
        without a letter a to z is looked for line by line."""
        handle = self._open_handle()
        if isinstance(word, str):
            data = word.encode(_native.ENCODING, _native.ERRORS)
        else:
            try:
                data = _exact_pattern(word)
            except TypeError:
                raise TypeError("a word of a lexfind list is str or bytes, not "
                                + type(word).__name__) from None
        # a to z, and on a list that folds case A to Z as a to z, the letters it indexes
        if self._fold_case:
            letters = bytes(byte | 32 for byte in data if 97 <= byte | 32 <= 122)
            first = bool(data) and 97 <= data[0] | 32 <= 122
        else:
            letters = bytes(byte for byte in data if 97 <= byte <= 122)
            first = bool(data) and 97 <= data[0] <= 122
        if not letters:
            return any(handle.line(line, False) == data for line in range(handle.size))
        # A word whose first byte is a letter has its letters as its whole-word key; any other
        # has them as the key of its first letter, which only a leading "*" reaches.
        return data in handle.find(letters if first else b"*" + letters)

    def close(self):
        """Frees the list; a search running in another thread finishes first. Closing a closed
        list does nothing."""
        self._handle = None

    @property
    def closed(self):
        """True once close() was called."""
        return self._handle is None

    def __enter__(self):
        self._open_handle()
        return self

    def __exit__(self, exc_type, exc_value, traceback):
        self.close()

    def __reduce_ex__(self, protocol):
        raise TypeError("cannot pickle a lexfind.WordList: load it again instead")

    def __repr__(self):
        try:
            size = len(self)
        except ValueError:
            return "<lexfind.WordList, closed>"
        return "<lexfind.WordList of %d word%s>" % (size, "" if size == 1 else "s")


def _open_list(library, path):
    """A WordList for the file at `path`, through `library` (a _native.Library)."""
    raw, name = _path_bytes(path)
    words = WordList.__new__(WordList)
    words._handle = library.open(raw, name)
    return words


class Lexfind:
    """The package's first interface, kept: one word list at a time per object.

        lx = lexfind.Lexfind()
        if lx.load("/usr/share/dict/american-english"):
            lx.find("c%t")                   # ['cat', 'cot', 'cut']

    `library`, when given, is the path of a lexfind_api library file to use instead of the
    package's own (LEXFIND_API_LIBRARY names one for the whole process). Each Lexfind object has
    its own list.
    """

    def __init__(self, library=None):
        self._library = _native.library(library)
        self._words = None

    def load(self, path):
        """Reads the word list at `path` (str, bytes or os.PathLike). True when it was read; on
        False the list loaded before stays in place. WordList(path) says why a load fails."""
        try:
            words = _open_list(self._library, path)
        except (OSError, MemoryError):
            return False
        self._words = words
        return True

    def find(self, pattern):
        """The words `pattern` lists, in order: str for a str pattern, bytes for a bytes-like one;
        an empty list before the first load. MemoryError when the library ran out of memory."""
        words = self._words
        if words is None:
            _exact_pattern(pattern)  # a pattern of the wrong type is still a TypeError
            return []
        return words.find(pattern)


def main(argv=None):
    """The command line, as python3 -m lexfind runs it (lexfind/__main__.py): the native host's,
    docs/command-line.md, with the list as the first argument still taken. `argv` as sys.argv
    (the program's name first); returns the exit status."""
    from . import __main__ as _command_line

    return _command_line.main(argv)

