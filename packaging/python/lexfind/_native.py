"""lexfind._native: the library lexfind_api (liblexfind_api.so, lexfind_api.dll) and the two
backends that cross into it.

Every declaration of the package is in SIGNATURES below, the same on every platform: CDLL, which
calls with the C convention (cdecl) that the library's header names for every function. WinDLL
would call with stdcall, which unbalances the stack of a 32-bit process. Pointers and sizes are
declared with their own types (c_void_p, c_size_t): without restype, ctypes takes a result for a
C int and cuts a 64-bit pointer to 32 bits.

Backends. WordList's find, count and len are written once, in lexfind/__init__.py, which checks
and encodes the pattern and asks the list's handle. A Library's `backend` makes the handles
(open(path, filename), from_bytes(data)), and a handle has find(pattern) (a pattern exactly str or
exactly bytes, which the backend encodes as it crosses; a list of words of the same type),
count(pattern) and size. Two backends give them: the compiled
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
empties the pool, and a search with many results frees its object instead of pooling it.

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
)

# The calls made once or more per search are bound a second time without argtypes, as
# find_call, count_call and text_call: argtypes makes ctypes convert each argument through its
# type's from_param, about a tenth of a microsecond for four of them, which is most of what a
# search with a few results costs from Python. Their callers pass objects of exactly the declared
# types (c_void_p for a handle, c_size_t for a length, a ctypes pointer of the declared type for an
# output, bytes for a pattern), which ctypes passes as they are, on every platform.
FAST_CALLS = {"find_call": "lexfind_find", "count_call": "lexfind_count",
              "text_call": "lexfind_results_text"}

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

    def error(self, status, filename=None):
        """The exception for a status other than OK."""
        return _error(self.status_text, status, filename)

    def open(self, path, filename):
        """The handle of the list in the file at `path` (bytes without a NUL), from the backend;
        a failure raises the exception for its status, with `filename`."""
        return self.backend.open(path, filename)

    def from_bytes(self, data):
        """The handle of the list whose bytes are `data` (bytes), as open gives it."""
        return self.backend.from_bytes(data)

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


def _error(status_text, status, filename=None):
    """The exception for a status other than OK; status_text is the library's
    lexfind_status_text."""
    text = status_text(status).decode("ascii", "replace")
    if status == ERROR_MEMORY:
        return MemoryError("lexfind: " + text)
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


def _pattern_length(pattern):
    """The length argument for `pattern`'s bytes: up to the NUL, unless the pattern holds one."""
    return NUL_TERMINATED if b"\0" not in pattern else c_size_t(len(pattern))


class _ListHandle:
    """A list's C handle (`pointer`, a c_void_p), closed when the last reference to this object
    goes: the ctypes backend's handle, with find, count and size."""

    __slots__ = ("pointer", "library", "size", "_close", "__weakref__")

    def __init__(self, library, pointer):
        self.pointer = pointer
        self.library = library
        self._close = library.list_close
        self.size = library.list_size(pointer)

    def line(self, index, as_text):
        """The word on line `index` (from 0): str decoded as ENCODING with ERRORS when `as_text`,
        else bytes. IndexError past the end."""
        if not 0 <= index < self.size:
            raise IndexError("no such line in the word list")
        length = c_size_t()
        data = ctypes.string_at(self.library.list_word(self.pointer, index, ctypes.byref(length)),
                                length.value)
        return data.decode(ENCODING, ERRORS) if as_text else data

    def find(self, pattern):
        """The words of `pattern` (exactly str or bytes), in order, of the pattern's type: str
        words decoded as ENCODING with ERRORS, or bytes as they stand."""
        as_text = type(pattern) is str
        if as_text:
            pattern = pattern.encode(ENCODING, ERRORS)
        library = self.library
        results = _pooled_results(library)
        count = 0
        try:
            status = library.find_call(self.pointer, pattern, _pattern_length(pattern),
                                       results.pointer)
            if status:
                raise library.error(status)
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
        finally:
            if count <= POOL_MAX_WORDS:
                library.pool.append(results)

    def count(self, pattern):
        """How many words find(pattern) would list."""
        if type(pattern) is str:
            pattern = pattern.encode(ENCODING, ERRORS)
        library = self.library
        results = _pooled_results(library)
        try:
            status = library.count_call(self.pointer, pattern, _pattern_length(pattern),
                                        results.count_out)
            if status:
                raise library.error(status)
            return results.count.value
        finally:
            library.pool.append(results)

    def __reduce_ex__(self, protocol):
        raise TypeError("cannot pickle a lexfind word list")

    def __del__(self):
        pointer, self.pointer = self.pointer, None
        if pointer is not None:
            self._close(pointer)
            self.library.empty_pool()


def _cut_at_offsets(data, offsets, as_text):
    """The words of `data`, cut at `offsets` (relative to data, one more than the words): the way
    for words that hold NUL bytes of their own, which a split on NUL would cut apart."""
    words = [data[offsets[i]:offsets[i + 1] - 1] for i in range(len(offsets) - 1)]
    if as_text:
        return [word.decode(ENCODING, ERRORS) for word in words]
    return words


class Results:
    """A result object (`pointer`, a c_void_p) and the outputs of lexfind_results_text and
    lexfind_count, made once. Take one from a library's pool (pool.pop(), else a new one) and give
    it back (pool.append) when done, unless it held more than POOL_MAX_WORDS words."""

    __slots__ = ("pointer", "text", "offsets", "count", "text_out", "offsets_out", "count_out",
                 "_free")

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
