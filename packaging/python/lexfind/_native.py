"""lexfind._native: the library lexfind_api (liblexfind_api.so, lexfind_api.dll) and the two
backends that cross into it.

Every declaration of the package is in SIGNATURES below, the same on every platform: CDLL, which
calls with the C convention (cdecl) that the library's header names for every function. WinDLL
would call with stdcall, which unbalances the stack of a 32-bit process. Pointers and sizes are
declared with their own types (c_void_p, c_size_t): without restype, ctypes takes a result for a
C int and cuts a 64-bit pointer to 32 bits.

Backends. WordList's find, count and len are written once, in lexfind/__init__.py, which checks
and encodes the pattern and asks the list's handle. A Library's `backend` makes the handles
(open(path, filename), from_bytes(data), and open_with and from_bytes_with for a list opened with
options) and the excluded lines' handles (lines()), and a list's handle has find(pattern) (a
pattern exactly str or exactly bytes, which the backend encodes as it crosses; a list of words of
the same type; TypeError for a pattern of any other type), count(pattern), size and line(index,
as_text); search(pattern, query, what), search_count(pattern, query) and letters(pattern, query)
for a search with options (a query tuple, QUERY below); score(line) and scored; and
make_strings(), which makes every line's str at once. Two backends give them: the compiled
module lexfind._speedups (_speedups.c; in the wheels for Linux x86-64, for CPython 3.10 and later),
whose handles make each word's object once per list, and CtypesBackend below, whose handles
(_ListHandle) make them anew for each search. The compiled module is used when it can be
imported; LEXFIND_CTYPES set to anything but "" or "0" keeps it unused, so that a process calls
the library through ctypes alone, as where the module is missing (Windows, other Linux platforms,
PyPy, Python before 3.10). Both turn a failed status into an exception through _error.

Handles. A list's C handle belongs to a handle object, which closes it when the last reference to
that object goes. A WordList holds one, and each search holds one in a local variable for as
long as the C call runs, so closing a list while another thread searches it only drops the
WordList's reference: the handle is closed when that search returns. No lock is taken on the way
to a search.

Result objects are reused: a ctypes search takes one from the library's pool and gives it back
when it has copied the words out (list.pop and list.append are atomic, so threads never share
one). A result object may keep a list's words alive after the list is closed; closing a list
empties the pool, and a search with many results frees its object instead of pooling it. Query
objects (lexfind_query) are pooled the same way, each remembering what it was last set to, so
that a search with the options of the one before calls no setter.

Excluded lines. A lexfind_lines is read by every search that names it and changed by add, remove
and clear, which must not run at the same time: ctypes lets the GIL go around every call, so a
ctypes lines handle has a lock, taken by its changes and by the searches that name it (the
compiled module holds the GIL through both instead).

The library is the file named by the environment variable LEXFIND_API_LIBRARY, else the one
beside this file (where the wheel installs it).
"""
import ctypes
import errno
import functools
import importlib
import os
import sys
import threading


def _load_speedups():
    """The module lexfind._speedups, or None: LEXFIND_CTYPES is set, or there is no such module
    for this platform or Python, or this file runs outside its package. The module is built for
    the stable ABI of CPython 3.10: an older CPython would import a file named .abi3.so all the
    same (pip never puts it there, but a copied folder might), so the version is checked first."""
    if (os.environ.get("LEXFIND_CTYPES", "") not in ("", "0") or not __package__
            or sys.implementation.name != "cpython" or sys.version_info < (3, 10)):
        return None
    try:
        return importlib.import_module(__package__ + "._speedups")
    except ImportError:
        return None


speedups = _load_speedups()

c_void_p = ctypes.c_void_p
c_size_t = ctypes.c_size_t
c_char_p = ctypes.c_char_p
c_int = ctypes.c_int
c_uint = ctypes.c_uint
c_int32 = ctypes.c_int32
c_uint32 = ctypes.c_uint32
POINTER = ctypes.POINTER

LIBRARY_NAME = "lexfind_api.dll" if sys.platform == "win32" else "liblexfind_api.so"

# (name, result type, argument types) of every function the package calls. packaging/python/test.sh
# checks that each Windows DLL of the wheels exports every name here.
SIGNATURES = (
    ("lexfind_version", c_char_p, ()),
    ("lexfind_status_text", c_char_p, (c_int,)),
    ("lexfind_list_open", c_int, (c_char_p, POINTER(c_void_p))),
    ("lexfind_list_from_bytes", c_int, (c_void_p, c_size_t, POINTER(c_void_p))),
    ("lexfind_list_size", c_size_t, (c_void_p,)),
    ("lexfind_list_word", c_void_p, (c_void_p, c_size_t, POINTER(c_size_t))),
    ("lexfind_list_close", None, (c_void_p,)),
    ("lexfind_results_create", c_int, (POINTER(c_void_p),)),
    ("lexfind_results_free", None, (c_void_p,)),
    ("lexfind_find", c_int, (c_void_p, c_char_p, c_size_t, c_void_p)),
    ("lexfind_count", c_int, (c_void_p, c_char_p, c_size_t, POINTER(c_size_t))),
    ("lexfind_results_text", c_int,
     (c_void_p, POINTER(c_void_p), POINTER(POINTER(c_size_t)), POINTER(c_size_t))),
    ("lexfind_results_lines", c_int, (c_void_p, POINTER(POINTER(c_uint32)), POINTER(c_size_t))),
    ("lexfind_list_open_with", c_int,
     (c_char_p, c_uint, c_int, c_int32, POINTER(c_void_p), POINTER(c_size_t))),
    ("lexfind_list_from_bytes_with", c_int,
     (c_void_p, c_size_t, c_uint, c_int, c_int32, POINTER(c_void_p), POINTER(c_size_t))),
    ("lexfind_list_has_scores", c_int, (c_void_p,)),
    ("lexfind_list_score", c_int, (c_void_p, c_size_t, POINTER(c_int32))),
    ("lexfind_query_create", c_int, (POINTER(c_void_p),)),
    ("lexfind_query_free", None, (c_void_p,)),
    ("lexfind_query_set_syntax", c_int, (c_void_p, c_int)),
    ("lexfind_query_set_order", c_int, (c_void_p, c_int)),
    ("lexfind_query_set_min_score", c_int, (c_void_p, c_int, c_int32)),
    ("lexfind_query_set_limit", c_int, (c_void_p, c_size_t)),
    ("lexfind_query_set_excluded", c_int, (c_void_p, c_void_p)),
    ("lexfind_lines_create", c_int, (POINTER(c_void_p),)),
    ("lexfind_lines_free", None, (c_void_p,)),
    ("lexfind_lines_add", c_int, (c_void_p, c_size_t)),
    ("lexfind_lines_remove", c_int, (c_void_p, c_size_t)),
    ("lexfind_lines_clear", c_int, (c_void_p,)),
    ("lexfind_lines_count", c_size_t, (c_void_p,)),
    ("lexfind_search", c_int,
     (c_void_p, c_char_p, c_size_t, c_void_p, c_void_p, POINTER(c_size_t))),
    ("lexfind_search_count", c_int,
     (c_void_p, c_char_p, c_size_t, c_void_p, POINTER(c_size_t), POINTER(c_size_t))),
    ("lexfind_letters", c_int,
     (c_void_p, c_char_p, c_size_t, c_void_p, c_void_p, POINTER(c_size_t))),
    ("lexfind_results_letters", c_int,
     (c_void_p, POINTER(POINTER(c_uint32)), POINTER(c_size_t), POINTER(c_size_t))),
    ("lexfind_results_scores", c_int, (c_void_p, POINTER(POINTER(c_int32)), POINTER(c_size_t))),
)

# The calls made once or more per search are bound a second time without argtypes, as
# find_call, count_call and text_call: argtypes makes ctypes convert each argument through its
# type's from_param, about a tenth of a microsecond for four of them, which is most of what a
# search with a few results costs from Python. Their callers pass objects of exactly the declared
# types (c_void_p for a handle, c_size_t for a length, a ctypes pointer of the declared type for an
# output, bytes for a pattern), which ctypes passes as they are, on every platform.
FAST_CALLS = {"find_call": "lexfind_find", "count_call": "lexfind_count",
              "text_call": "lexfind_results_text", "lines_call": "lexfind_results_lines",
              "search_call": "lexfind_search", "search_count_call": "lexfind_search_count",
              "letters_call": "lexfind_letters", "scores_call": "lexfind_results_scores",
              "results_letters_call": "lexfind_results_letters"}

# A pattern's length when it holds no NUL: the NUL that ends every bytes object's buffer ends it.
NUL_TERMINATED = c_size_t(-1)

# The statuses of lexfind_api.h.
OK = 0
ERROR_ARGUMENT = 1
ERROR_NOT_FOUND = 2
ERROR_ACCESS = 3
ERROR_DIRECTORY = 4
ERROR_READ = 5
ERROR_TOO_LARGE = 6
ERROR_MEMORY = 7
ERROR_SCORE = 8
ERROR_NO_SCORES = 9
ERROR_PATTERN_BYTE = 10
ERROR_PATTERN_SET = 11
ERROR_PATTERN_RANGE = 12
ERROR_PATTERN_EMPTY = 13
ERROR_PATTERN_STAR = 14
PATTERN_ERRORS = frozenset(range(ERROR_PATTERN_BYTE, ERROR_PATTERN_STAR + 1))

# Options of lexfind_list_open_with, and a query's syntaxes and orders.
OPEN_SCORED = 1
OPEN_DEFAULT_SCORE = 2
OPEN_FOLD_CASE = 4
SYNTAX_BASIC = 0
SYNTAX_EXTENDED = 1
ORDER_PATTERN = 0
ORDER_SCORE = 1

# QUERY: a search's options as a handle takes them, a tuple (syntax, has_minimum, minimum, order,
# limit, lines): the syntax and the order as above, has_minimum 1 with the minimum score (a
# 32-bit int) or 0 (and the minimum 0), the limit (-1: none), and the handle of the excluded lines
# (the same backend's, from lines()) or None. DEFAULT_QUERY is lexfind_find's.
DEFAULT_QUERY = (SYNTAX_BASIC, 0, 0, ORDER_PATTERN, -1, None)
# What search lists: the words, their lines, or (word, score) pairs.
WORDS = 0
LINES = 1
SCORED_WORDS = 2

# The errno each failed open raises with; OSError picks the subclass from it (ENOENT:
# FileNotFoundError, EACCES: PermissionError, EISDIR: IsADirectoryError). A list of 4 GiB or more
# is a limit of the file, which more memory would not lift: OSError with EFBIG, not MemoryError.
_ERRNO = {
    ERROR_NOT_FOUND: errno.ENOENT,
    ERROR_ACCESS: errno.EACCES,
    ERROR_DIRECTORY: errno.EISDIR,
    ERROR_READ: errno.EIO,
    ERROR_TOO_LARGE: errno.EFBIG,
}

# How str patterns are encoded and str words decoded: UTF-8, and bytes that are not UTF-8 as lone
# surrogates, as os.fsdecode makes them (the compiled module encodes and decodes the same way).
ENCODING = "utf-8"
ERRORS = "surrogateescape"

# A result object that held more words than this is freed rather than pooled: the text it made
# would otherwise stay allocated until its next search.
POOL_MAX_WORDS = 4096

class Library:
    """One loaded lexfind_api library: its functions, declared, its pool of result objects, and
    the backend that opens its lists (`backend`): the compiled module's Api where `module` (by
    default the compiled module, when it is used) is given, else a CtypesBackend."""

    def __init__(self, path, module=speedups):
        self.path = path
        lib = ctypes.CDLL(path)
        try:
            for name, restype, argtypes in SIGNATURES:
                function = getattr(lib, name)
                function.restype = restype
                function.argtypes = argtypes
                setattr(self, name[len("lexfind_"):], function)
            for name, function_name in FAST_CALLS.items():
                function = lib[function_name]  # a function object of its own, undeclared
                function.restype = c_int
                setattr(self, name, function)
        except AttributeError as missing:
            raise OSError("lexfind: %s is not the lexfind_api library (%s)" % (path, missing))
        self._lib = lib
        self.version_text = self.version().decode("ascii")
        self.pool = []
        if module is None:
            self.backend = CtypesBackend(self)
        else:
            try:
                addresses = tuple(ctypes.cast(lib[name], c_void_p).value
                                  for name in module.FUNCTIONS)
            except AttributeError as missing:
                raise OSError("lexfind: %s is not the lexfind_api library (%s)" % (path, missing))
            self.backend = module.Api(addresses, functools.partial(_error, self.status_text))
        self.query_pool = []

    def error(self, status, filename=None, detail=0, pattern=None):
        """The exception for a status other than OK (_error says what detail and pattern are)."""
        return _error(self.status_text, status, filename, detail, pattern)

    def open(self, path, filename):
        """The handle of the list in the file at `path` (bytes without a NUL), from the backend;
        a failure raises the exception for its status, with `filename`."""
        return self.backend.open(path, filename)

    def from_bytes(self, data):
        """The handle of the list whose bytes are `data` (bytes), as open gives it."""
        return self.backend.from_bytes(data)

    def open_with(self, path, filename, options, separator, default_score):
        """open with lexfind_list_open_with's options (OPEN_...), the separator of a scored list (a
        byte's number) and the default score."""
        return self.backend.open_with(path, filename, options, separator, default_score)

    def from_bytes_with(self, data, options, separator, default_score):
        """from_bytes with the options of open_with."""
        return self.backend.from_bytes_with(data, options, separator, default_score)

    def empty_pool(self):
        pool = self.pool
        while True:
            try:
                pool.pop()
            except IndexError:
                return


class CtypesBackend:
    """The backend that calls the library through ctypes: its handles are _ListHandles."""

    __slots__ = ("library",)

    def __init__(self, library):
        self.library = library

    def open(self, path, filename):
        library = self.library
        handle = c_void_p()
        status = library.list_open(path, ctypes.byref(handle))
        if status != OK:
            raise library.error(status, filename)
        return _ListHandle(library, handle)

    def from_bytes(self, data):
        library = self.library
        handle = c_void_p()
        status = library.list_from_bytes(data, len(data), ctypes.byref(handle))
        if status != OK:
            raise library.error(status)
        return _ListHandle(library, handle)

    def open_with(self, path, filename, options, separator, default_score):
        library = self.library
        handle = c_void_p()
        line = c_size_t()
        status = library.list_open_with(path, options, separator, default_score,
                                        ctypes.byref(handle), ctypes.byref(line))
        if status != OK:
            raise library.error(status, filename, line.value)
        return _ListHandle(library, handle)

    def from_bytes_with(self, data, options, separator, default_score):
        library = self.library
        handle = c_void_p()
        line = c_size_t()
        status = library.list_from_bytes_with(data, len(data), options, separator, default_score,
                                              ctypes.byref(handle), ctypes.byref(line))
        if status != OK:
            raise library.error(status, None, line.value)
        return _ListHandle(library, handle)

    def lines(self):
        """A new, empty set of lines to leave out of searches."""
        return _LinesHandle(self.library)


def _error(status_text, status, filename=None, detail=0, pattern=None):
    """The exception for a status other than OK; status_text is the library's
    lexfind_status_text. `detail` is what the failed call named beside the status: the line, from
    1, of a scored list that has no score (ERROR_SCORE), or the byte offset of a pattern's fault
    (ERROR_PATTERN_...) in `pattern`, the pattern as the caller gave it (str or bytes).

    A line without a score and a pattern the syntax refuses are ValueErrors, whose attributes say
    where: lineno (from 1) and filename (None for a list from bytes); pattern and pos, the index in
    the pattern as given (of its characters for a str, of its bytes for bytes), as re.error has
    them. Scores asked of a list without them are a ValueError too."""
    text = status_text(status).decode("ascii", "replace")
    if status == ERROR_MEMORY:
        return MemoryError("lexfind: " + text)
    if status == ERROR_SCORE:
        where = "line %d" % detail if filename is None else "line %d of %s" % (detail, filename)
        error = ValueError("lexfind: %s: %s (give default_score for lines without one)"
                           % (where, text))
        error.lineno = detail
        error.filename = filename
        return error
    if status == ERROR_NO_SCORES:
        return ValueError("lexfind: %s (open it with scored=True)" % text)
    if status in PATTERN_ERRORS:
        pos = detail
        if isinstance(pattern, str):
            # The fault is at a byte of the UTF-8 the pattern was searched as: its place among the
            # characters is the number of characters before that byte.
            pos = len(pattern.encode(ENCODING, ERRORS)[:detail].decode(ENCODING, ERRORS))
            where = "character %d" % pos
        else:
            where = "byte %d" % pos
        error = ValueError("lexfind: %s, at %s of the pattern %r" % (text, where, pattern))
        error.pattern = pattern
        error.pos = pos
        return error
    number = _ERRNO.get(status)
    if number is None:
        return RuntimeError("lexfind: unexpected status %d (%s)" % (status, text))
    if filename is None:
        return OSError(number, text)
    return OSError(number, text, filename)


def _pooled_results(library):
    """A result object of `library`'s pool, or a new one: creating one is a call of its own."""
    try:
        return library.pool.pop()
    except IndexError:
        return Results(library)


def _pooled_query(library):
    """A query object of `library`'s pool, or a new one."""
    try:
        return library.query_pool.pop()
    except IndexError:
        return Query(library)


def _pattern_length(pattern):
    """The length argument for `pattern`'s bytes: up to the NUL, unless the pattern holds one."""
    return NUL_TERMINATED if b"\0" not in pattern else c_size_t(len(pattern))


def _pattern_bytes(pattern):
    """The bytes of a pattern that is exactly str (encoded) or exactly bytes; TypeError for any
    other type, as the compiled module's handles refuse them."""
    if type(pattern) is str:
        return pattern.encode(ENCODING, ERRORS)
    if type(pattern) is not bytes:
        raise TypeError("a handle takes the pattern as str or bytes, exactly")
    return pattern


def _numbers(pointer, count, code):
    """`count` numbers of the array at `pointer` (a ctypes pointer), of the memoryview format
    `code` ("I" uint32, "i" int32), as a list."""
    if not count:
        return []
    address = ctypes.cast(pointer, c_void_p).value
    return memoryview(chars_at(address)[:count * 4]).cast(code).tolist()


class _ListHandle:
    """A list's C handle (`pointer`, a c_void_p), closed when the last reference to this object
    goes: the ctypes backend's handle, with find, count and size. `strings`, once make_strings has
    run, holds every line's str, which str searches then give instead of decoding the words anew."""

    __slots__ = ("pointer", "library", "size", "scored", "strings", "_close", "_pool",
                 "_find_call", "_count_call", "_text_call", "__weakref__")

    def __init__(self, library, pointer):
        self.pointer = pointer
        self.library = library
        self._close = library.list_close
        # What find and count use, read from slots of their own rather than the library's many
        # attributes (the library's pool is the same list).
        self._pool = library.pool
        self._find_call = library.find_call
        self._count_call = library.count_call
        self._text_call = library.text_call
        self.size = library.list_size(pointer)
        self.scored = bool(library.list_has_scores(pointer))
        self.strings = None

    def line(self, index, as_text):
        """The word on line `index` (from 0): str decoded as ENCODING with ERRORS when `as_text`,
        else bytes. IndexError past the end."""
        if not 0 <= index < self.size:
            raise IndexError("no such line in the word list")
        if as_text and self.strings is not None:
            return self.strings[index]
        length = c_size_t()
        data = ctypes.string_at(self.library.list_word(self.pointer, index, ctypes.byref(length)),
                                length.value)
        return data.decode(ENCODING, ERRORS) if as_text else data

    def make_strings(self):
        """Makes the str of every line, kept for the list's life."""
        if self.strings is None:
            self.strings = [self.line(index, True) for index in range(self.size)]

    def score(self, line):
        """The score of line `line` (from 0, below size)."""
        score = c_int32()
        status = self.library.list_score(self.pointer, line, ctypes.byref(score))
        if status:
            raise self.library.error(status)
        return score.value

    def find(self, pattern):
        """The words of `pattern` (exactly str or bytes), in order, of the pattern's type: str
        words decoded as ENCODING with ERRORS, or bytes as they stand."""
        as_text = type(pattern) is str
        if as_text:
            pattern = pattern.encode(ENCODING, ERRORS)
        elif type(pattern) is not bytes:
            raise TypeError("a handle takes the pattern as str or bytes, exactly")
        pool = self._pool
        try:
            results = pool.pop()
        except IndexError:
            results = Results(self.library)
        count = 0
        try:
            status = self._find_call(self.pointer, pattern, _pattern_length(pattern),
                                     results.pointer)
            if status:
                raise self.library.error(status)
            if as_text and self.strings is not None:
                words = self._words(results, True)
                count = len(words)
                return words
            # _words, written out: a method call costs what a search of a few words does.
            status = self._text_call(results.pointer, results.text_out, results.offsets_out,
                                     results.count_out)
            if status:
                raise self.library.error(status)
            count = results.count.value
            if not count:
                return []
            data = chars_at(results.text.value)[:results.offsets[count] - 1]
            words = (data.decode(ENCODING, ERRORS).split("\0") if as_text
                     else data.split(b"\0"))
            if len(words) != count:
                words = _cut_at_offsets(data, read_offsets(results.offsets, 0, count + 1),
                                        as_text)
            return words
        finally:
            if count <= POOL_MAX_WORDS:
                pool.append(results)

    def _words(self, results, as_text):
        """The words of `results`, filled by a search: str or bytes."""
        library = self.library
        if as_text and self.strings is not None:
            # Each line's str, looked up by the lines read in place (no list of them made first).
            status = library.lines_call(results.pointer, results.lines_out, results.count_out)
            if status:
                raise library.error(status)
            count = results.count.value
            if not count:
                return []
            lines = chars_at(ctypes.cast(results.lines, c_void_p).value)[:count * 4]
            return list(map(self.strings.__getitem__, memoryview(lines).cast("I")))
        status = library.text_call(results.pointer, results.text_out, results.offsets_out,
                                   results.count_out)
        if status:
            raise library.error(status)
        count = results.count.value
        if not count:
            return []
        # Every word is followed by a NUL: all but the last NUL cut the text into the words,
        # unless a word holds a NUL of its own.
        data = chars_at(results.text.value)[:results.offsets[count] - 1]
        words = (data.decode(ENCODING, ERRORS).split("\0") if as_text
                 else data.split(b"\0"))
        if len(words) != count:
            words = _cut_at_offsets(data, read_offsets(results.offsets, 0, count + 1),
                                    as_text)
        return words

    def _lines(self, results):
        """The line of each word of `results`, as a list."""
        library = self.library
        status = library.lines_call(results.pointer, results.lines_out, results.count_out)
        if status:
            raise library.error(status)
        return _numbers(results.lines, results.count.value, "I")

    def count(self, pattern):
        """How many words find(pattern) would list."""
        if type(pattern) is str:
            pattern = pattern.encode(ENCODING, ERRORS)
        elif type(pattern) is not bytes:
            raise TypeError("a handle takes the pattern as str or bytes, exactly")
        pool = self._pool
        try:
            results = pool.pop()
        except IndexError:
            results = Results(self.library)
        try:
            status = self._count_call(self.pointer, pattern, _pattern_length(pattern),
                                      results.count_out)
            if status:
                raise self.library.error(status)
            return results.count.value
        finally:
            pool.append(results)

    def _run(self, call, pattern, query, output):
        """Runs `call` (search_call, search_count_call or letters_call) for `pattern` with the
        options of `query` (a QUERY tuple), into `output` (a result object's pointer, or its
        count's); raises what a failure raises."""
        data = _pattern_bytes(pattern)
        library = self.library
        options = _pooled_query(library)
        try:
            lines = options.set(library, query)
            if lines is None:
                status = call(self.pointer, data, c_size_t(len(data)), options.pointer, output,
                              options.offset_out)
            else:
                with lines.lock:  # no change of the set while the search reads it
                    status = call(self.pointer, data, c_size_t(len(data)), options.pointer,
                                  output, options.offset_out)
            if status:
                raise library.error(status, None, options.offset.value, pattern)
        finally:
            library.query_pool.append(options)

    def search(self, pattern, query, what):
        """The results of `pattern` with the options of `query` (a QUERY tuple): what=WORDS their
        words (of the pattern's type, as find), LINES their lines, SCORED_WORDS (word, score)
        pairs."""
        library = self.library
        results = _pooled_results(library)
        count = 0
        try:
            self._run(library.search_call, pattern, query, results.pointer)
            if what == LINES:
                found = self._lines(results)
            else:
                found = self._words(results, type(pattern) is str)
                if what == SCORED_WORDS:
                    status = library.scores_call(results.pointer, results.scores_out,
                                                 results.count_out)
                    if status:
                        raise library.error(status)
                    found = list(zip(found, _numbers(results.scores, results.count.value, "i")))
            count = len(found)
            return found
        finally:
            if count <= POOL_MAX_WORDS:
                library.pool.append(results)

    def search_count(self, pattern, query):
        """How many words search(pattern, query, ...) would list."""
        library = self.library
        results = _pooled_results(library)
        try:
            self._run(library.search_count_call, pattern, query, results.count_out)
            return results.count.value
        finally:
            library.pool.append(results)

    def letters(self, pattern, query):
        """The letters that fit `pattern` with `query`'s options: (counts, total), counts a list
        of a list of 26 numbers per position of the pattern."""
        library = self.library
        results = _pooled_results(library)
        try:
            self._run(library.letters_call, pattern, query, results.pointer)
            status = library.results_letters_call(results.pointer, results.letters_out,
                                                  results.count_out, results.total_out)
            if status:
                raise library.error(status)
            numbers = _numbers(results.letters, 26 * results.count.value, "I")
            return [numbers[i:i + 26] for i in range(0, len(numbers), 26)], results.total.value
        finally:
            library.pool.append(results)

    def __reduce_ex__(self, protocol):
        raise TypeError("cannot pickle a lexfind word list")

    def __del__(self):
        pointer, self.pointer = self.pointer, None
        if pointer is not None:
            self._close(pointer)
            self.library.empty_pool()


class _LinesHandle:
    """A set of lines (lexfind_lines, `pointer`), freed when the last reference to this object
    goes: the ctypes backend's handle of lexfind.Lines, with add, remove and clear. `lock` is
    held by each change and by each search that leaves the set's lines out."""

    __slots__ = ("pointer", "library", "lock", "_free")

    def __init__(self, library):
        pointer = c_void_p()
        status = library.lines_create(ctypes.byref(pointer))
        if status != OK:
            raise library.error(status)
        self.pointer = pointer
        self.library = library
        self.lock = threading.Lock()
        self._free = library.lines_free

    def _change(self, call, *arguments):
        with self.lock:
            status = call(self.pointer, *arguments)
        if status:
            raise self.library.error(status)

    def add(self, line):
        self._change(self.library.lines_add, line)

    def remove(self, line):
        self._change(self.library.lines_remove, line)

    def clear(self):
        self._change(self.library.lines_clear)

    def __reduce_ex__(self, protocol):
        raise TypeError("cannot pickle a lexfind lines handle")

    def __del__(self):
        pointer, self.pointer = self.pointer, None
        if pointer is not None:
            self._free(pointer)


class Query:
    """A query object (lexfind_query, `pointer`) and what it was last set to, with the output of
    a search's error offset. Take one from a library's query pool (_pooled_query) and give it
    back."""

    __slots__ = ("pointer", "state", "offset", "offset_out", "_free")

    def __init__(self, library):
        pointer = c_void_p()
        status = library.query_create(ctypes.byref(pointer))
        if status != OK:
            raise library.error(status)
        self.pointer = pointer
        self._free = library.query_free
        self.state = (SYNTAX_BASIC, 0, 0, ORDER_PATTERN, -1, None)  # lexfind_query_create's
        self.offset = c_size_t()
        self.offset_out = ctypes.pointer(self.offset)

    def set(self, library, query):
        """Sets the options of `query` (a QUERY tuple) that differ from the ones set before; the
        lines handle it names, or None."""
        syntax, has_minimum, minimum, order, limit, lines = query
        if lines is not None and (type(lines) is not _LinesHandle or lines.library is not library):
            raise TypeError("excluded lines of another backend or library")
        pointer = self.pointer
        state = self.state
        statuses = []
        if syntax != state[0]:
            statuses.append(library.query_set_syntax(pointer, syntax))
        if has_minimum != state[1] or minimum != state[2]:
            statuses.append(library.query_set_min_score(pointer, has_minimum, minimum))
        if order != state[3]:
            statuses.append(library.query_set_order(pointer, order))
        if limit != state[4]:
            statuses.append(library.query_set_limit(pointer, limit))
        # The set's address, not the handle: a set freed and another made at its address is the
        # one that address now names.
        address = None if lines is None else lines.pointer.value
        if address != state[5]:
            statuses.append(library.query_set_excluded(pointer, address))
        self.state = (syntax, has_minimum, minimum, order, limit, address)
        for status in statuses:
            if status:
                self.state = (None,) * 6  # set in part: every option again next time
                raise library.error(status)
        return lines

    def __reduce_ex__(self, protocol):
        raise TypeError("cannot pickle a lexfind query object")

    def __del__(self):
        pointer, self.pointer = self.pointer, None
        if pointer is not None:
            self._free(pointer)


def _cut_at_offsets(data, offsets, as_text):
    """The words of `data`, cut at `offsets` (relative to data, one more than the words): the way
    for words that hold NUL bytes of their own, which a split on NUL would cut apart."""
    words = [data[offsets[i]:offsets[i + 1] - 1] for i in range(len(offsets) - 1)]
    if as_text:
        return [word.decode(ENCODING, ERRORS) for word in words]
    return words


class Results:
    """A result object (`pointer`, a c_void_p) and the outputs of the calls that read it back
    (lexfind_results_text, _lines, _scores, _letters) and of lexfind_count, made once. Take one
    from a library's pool (pool.pop(), else a new one) and give it back (pool.append) when done,
    unless it held more than POOL_MAX_WORDS words."""

    __slots__ = ("pointer", "text", "offsets", "count", "text_out", "offsets_out", "count_out",
                 "lines", "lines_out", "scores", "scores_out", "letters", "letters_out", "total",
                 "total_out", "_free")

    def __init__(self, library):
        pointer = c_void_p()
        status = library.results_create(ctypes.byref(pointer))
        if status != OK:
            raise library.error(status)
        self.pointer = pointer
        self._free = library.results_free
        self.text = c_void_p()
        self.offsets = POINTER(c_size_t)()
        self.count = c_size_t()
        self.text_out = ctypes.pointer(self.text)
        self.offsets_out = ctypes.pointer(self.offsets)
        self.count_out = ctypes.pointer(self.count)
        self.lines = POINTER(c_uint32)()
        self.lines_out = ctypes.pointer(self.lines)
        self.scores = POINTER(c_int32)()
        self.scores_out = ctypes.pointer(self.scores)
        self.letters = POINTER(c_uint32)()
        self.letters_out = ctypes.pointer(self.letters)
        self.total = c_size_t()
        self.total_out = ctypes.pointer(self.total)

    def __reduce_ex__(self, protocol):
        raise TypeError("cannot pickle a lexfind result object")

    def __del__(self):
        pointer, self.pointer = self.pointer, None
        if pointer is not None:
            self._free(pointer)


# The bytes at an address, without a call into C: a char array as long as memory, placed there,
# and sliced, which copies the slice into a bytes object.
chars_at = (ctypes.c_char * sys.maxsize).from_address


def read_offsets(pointer, first, end):
    """Entries `first` to `end` (not included) of the size_t array at `pointer` (a
    POINTER(c_size_t)), as a list."""
    size = ctypes.sizeof(c_size_t)
    address = ctypes.cast(pointer, c_void_p).value + first * size
    return memoryview(chars_at(address)[:(end - first) * size]).cast("N").tolist()


_libraries = {}  # type: dict
_libraries_lock = threading.Lock()


def library(path=None):
    """The Library for the file at `path`, loaded once per path; None: the package's own."""
    if path is None:
        path = os.environ.get("LEXFIND_API_LIBRARY") or os.path.join(
            os.path.dirname(os.path.abspath(__file__)), LIBRARY_NAME)
    path = os.fspath(path)
    with _libraries_lock:
        loaded = _libraries.get(path)
        if loaded is None:
            loaded = _libraries[path] = Library(path)
        return loaded
