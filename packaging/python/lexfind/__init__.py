"""lexfind: word-pattern queries against a word list.

    import lexfind

    with lexfind.WordList("/usr/share/dict/american-english") as words:
        words.find("c%t")        # ['cat', 'cot', 'cut']: str in, str out
        words.find(b"c%t")       # [b'cat', b'cot', b'cut']: bytes in, bytes out
        words.count("*ing")      # how many find would list, without listing them
        "cat" in words           # whether a line is "cat", byte for byte
        list(words)              # every line, in file order

    banned = lexfind.WordList.from_bytes(b"cot\\ncut\\n")   # a list from bytes in memory

Word lists. Every LF-ended line is a word, empty lines included; CR bytes are dropped wherever
they stand; the bytes after the last LF are not a word. Other bytes stay in the word as they are,
but only the letters a to z are indexed.

The pattern syntax and the order of results: see lexfind_api.h, the handle-based C header
(installed as include/lexfind_api.h).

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
the same code, and only the crossing into the library differs (lexfind._native says how).

Lexfind is the class of the package's first versions, kept: load(path) gives True or False and
find(pattern) a list, on a list of its own.

    python3 -m lexfind WORDS PATTERN...

prints each pattern's results, one per line, as the command-line host does.
"""
import itertools as _itertools
import os as _os
import sys as _sys

from . import _native

try:
    from ._version import __version__
except ImportError:  # run from the source tree, not installed: the library's own version
    __version__ = _native.library().version_text

__all__ = ["WordList", "Lexfind", "main", "__version__"]

_CLOSED = "the word list is closed"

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


class WordList:
    """A word list, loaded and indexed; searched with find() and count().

    WordList(path) reads the file at `path` (str, bytes or os.PathLike); WordList.from_bytes(data)
    takes the list's bytes themselves. A failed load raises FileNotFoundError, IsADirectoryError,
    PermissionError or, for other read failures, OSError (errno EIO: the file gave fewer or more
    bytes than its size, or is no regular file; errno EFBIG: a list of 4 GiB or more), each with
    the filename; or MemoryError when the list's index would not fit in memory (more than half of
    what the process may have).

    Close it with close() or a with block; after that, every method but close() raises
    ValueError. Threads: see the module's help.
    """

    # The backend's handle of the list (lexfind._native says what it has), None once closed.
    _handle = None

    def __init__(self, path):
        self._handle = None
        raw, name = _path_bytes(path)
        self._handle = _native.library().open(raw, name)

    @classmethod
    def from_bytes(cls, data):
        """The word list whose bytes are `data` (bytes, bytearray, memoryview or any object with
        the buffer protocol), the same words that a file of those bytes gives. The bytes are
        copied: `data` may change afterwards."""
        if type(data) is not bytes:
            try:
                view = memoryview(data)
            except TypeError:
                raise TypeError("WordList.from_bytes takes a bytes-like object, not "
                                + type(data).__name__) from None
            with view:
                data = view.tobytes()
        self = cls.__new__(cls)
        self._handle = _native.library().from_bytes(data)
        return self

    def _open_handle(self):
        """The handle, or ValueError once the list is closed."""
        handle = self._handle
        if handle is None:
            raise ValueError(_CLOSED)
        return handle

    # find and count hand str and bytes on as they are: most patterns are exactly one or the
    # other, and the search itself may take a tenth of a microsecond, about what a call of
    # _open_handle costs: they test the handle themselves. The handle encodes a str.
    def find(self, pattern):
        """The words that `pattern` lists, in order: a list of str for a str pattern, of bytes for
        a bytes-like one; empty when nothing matches. The pattern syntax and the order of
        results: see lexfind_api.h, the handle-based C header (installed as
        include/lexfind_api.h). TypeError for a pattern of another type; MemoryError when memory
        ran out."""
        handle = self._handle
        if handle is None:
            raise ValueError(_CLOSED)
        if type(pattern) is str or type(pattern) is bytes:
            return handle.find(pattern)
        return handle.find(_exact_pattern(pattern))

    def count(self, pattern):
        """How many words find(pattern) would list, without listing them. TypeError for a pattern
        that is neither str nor bytes-like; MemoryError when memory ran out."""
        handle = self._handle
        if handle is None:
            raise ValueError(_CLOSED)
        if type(pattern) is str or type(pattern) is bytes:
            return handle.count(pattern)
        return handle.count(_exact_pattern(pattern))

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
        letters = bytes(byte for byte in data if 97 <= byte <= 122)  # a to z
        if not letters:
            return any(handle.line(line, False) == data for line in range(handle.size))
        # A word whose first byte is a letter has its letters as its whole-word key; any other
        # has them as the key of its first letter, which only a leading "*" reaches.
        return data in handle.find(letters if 97 <= data[0] <= 122 else b"*" + letters)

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
    """python3 -m lexfind [--count] WORDS [PATTERN...]: each pattern's results, one per line, as
    the command-line host prints them (--count: the pattern, a tab and how many); with no pattern,
    the patterns are read from standard input, one per line. The exit status is 1 when the list
    cannot be read."""
    argv = _sys.argv if argv is None else argv
    arguments = list(argv[1:])
    count_only = bool(arguments) and arguments[0] == "--count"
    if count_only:
        del arguments[0]
    if not arguments:
        print("usage: python3 -m lexfind [--count] WORDS [PATTERN...]", file=_sys.stderr)
        return 2
    try:
        words = WordList(arguments[0])
    except (OSError, MemoryError) as error:
        print("lexfind: cannot read the word list %s: %s" % (arguments[0], error), file=_sys.stderr)
        return 1
    # Bytes in and out: os.fsencode gives back the bytes of the command line, and the words are
    # written as they stand in the list, whatever the locale.
    if len(arguments) > 1:
        patterns = [_os.fsencode(pattern) for pattern in arguments[1:]]
    else:
        patterns = (line.rstrip(b"\n") for line in _sys.stdin.buffer)
    out = _sys.stdout.buffer
    with words:
        for pattern in patterns:
            if count_only:
                out.write(pattern + b"\t" + str(words.count(pattern)).encode() + b"\n")
            else:
                for word in words.find(pattern):
                    out.write(word + b"\n")
    out.flush()
    return 0
