"""lexfind.py: lexfind from Python through ctypes. Drop this file into a project:

    import lexfind
    lx = lexfind.Lexfind()                   # or Lexfind("/path/to/liblexfind.so")
    if not lx.load("/usr/share/dict/american-english"):
        raise SystemExit("cannot read the word list")
    lx.find("c%t")                           # ['cat', 'cot', ...]: str in, str out
    lx.find(b"c%t")                          # [b'cat', b'cot', ...]: bytes in, bytes out

Run as a program, it is a host like the command-line one, with the same output:

    python3 lexfind.py WORDS PATTERN...

The library is the file given to Lexfind(), else the one named by the environment variable
LEXFIND_LIBRARY, else lexfind.dll or liblexfind.so next to this file, else the one for this
process in the unpacked zip, from examples/python: ../../linux-x64/, ../../linux-x86/,
../../linux-arm64/, ../../windows-x64/ or ../../windows-x86/ by the system, the processor and the
process's bitness.
The library holds one word list and one result list for the whole process: every Lexfind object
shares them. scripts/test-samples checks the output against the command-line host's and runs
test_lexfind.py. The Python package (packaging/python) is not this file: it holds a word list per
object, on the handle-based library; its class Lexfind passes test_lexfind.py too.
"""
import ctypes
import os
import platform
import sys

# Words are bytes as they stand in the list; str results decode them as UTF-8, and bytes that are
# not UTF-8 become surrogates (the same as os.fsdecode), so encoding the str gives the bytes back.
_ENCODING = "utf-8"
_ERRORS = "surrogateescape"


def _default_library():
    if os.environ.get("LEXFIND_LIBRARY"):
        return os.environ["LEXFIND_LIBRARY"]
    if sys.platform == "win32":
        system, name = "windows", "lexfind.dll"
    else:
        system, name = "linux", "liblexfind.so"
    folder = os.path.dirname(os.path.abspath(__file__))
    beside = os.path.join(folder, name)
    if os.path.exists(beside):
        return beside
    if platform.machine().lower() in ("aarch64", "arm64"):
        arch = "arm64"
    else:
        arch = "x64" if ctypes.sizeof(ctypes.c_void_p) == 8 else "x86"
    return os.path.join(folder, os.pardir, os.pardir, system + "-" + arch, name)


class Lexfind:
    def __init__(self, library=None):
        # CDLL calls with the C convention (cdecl) on every platform; WinDLL would be stdcall,
        # which unbalances the stack of a 32-bit process.
        lib = ctypes.CDLL(library or _default_library())
        # Without restype, ctypes takes every result for a C int: the doubles come back as
        # garbage integers, and a 64-bit result pointer is cut to 32 bits.
        lib.lx_load.argtypes = [ctypes.c_char_p]
        lib.lx_load.restype = ctypes.c_double
        lib.lx_find.argtypes = [ctypes.c_char_p]
        lib.lx_find.restype = ctypes.c_double
        lib.lx_get_result_count.argtypes = []
        lib.lx_get_result_count.restype = ctypes.c_double
        lib.lx_get_result.argtypes = [ctypes.c_double]
        # c_char_p copies the word into a bytes object at once: the library's pointer stays
        # valid only until the next lx_find.
        lib.lx_get_result.restype = ctypes.c_char_p
        self._lib = lib

    def load(self, path):
        """Reads the word list at `path` (str, bytes or os.PathLike). True when it was read;
        on False the list loaded before stays in place."""
        return self._lib.lx_load(os.fsencode(path)) == 1.0

    def find(self, pattern):
        """The words `pattern` lists, in the library's order: bytes for a bytes pattern, str for
        a str pattern. An empty list when nothing matched. Raises MemoryError when the library
        ran out of memory."""
        as_text = isinstance(pattern, str)
        raw = pattern.encode(_ENCODING, _ERRORS) if as_text else bytes(pattern)
        if self._lib.lx_find(raw) != 1.0:
            raise MemoryError("lexfind: out of memory running " + repr(pattern))
        count = int(self._lib.lx_get_result_count())
        words = [self._lib.lx_get_result(i) for i in range(count)]
        return [word.decode(_ENCODING, _ERRORS) for word in words] if as_text else words


def main(argv):
    if len(argv) < 3:
        print("usage: lexfind.py WORDS PATTERN...", file=sys.stderr)
        return 2
    lx = Lexfind()
    if not lx.load(argv[1]):
        print("lexfind.py: cannot read the word list " + argv[1], file=sys.stderr)
        return 1
    # Bytes in and out: os.fsencode gives back the bytes of the command line, and the words are
    # written as they stand in the list, whatever the locale.
    out = sys.stdout.buffer
    for pattern in argv[2:]:
        for word in lx.find(os.fsencode(pattern)):
            out.write(word + b"\n")
    out.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
