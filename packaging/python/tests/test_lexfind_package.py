"""test_lexfind_package.py: the package lexfind as a user takes it, against the library and the
command-line host.

    python3 -m unittest test_lexfind_package      (from this folder, with lexfind importable)

packaging/python/test.sh runs it against the wheel installed in a fresh venv; scripts/test-samples
against the build tree (PYTHONPATH=packaging/python, LEXFIND_API_LIBRARY=.../liblexfind_api.so).
Environment: LEXFIND_CLI, the command-line host, to compare with (its tests are skipped without
it); LEXFIND_VERSION, the version the package must report; LEXFIND_WORDS, a word list (Debian's
wamerican by default). The tests hold for both backends through which the package calls the
library, the compiled module lexfind._speedups and ctypes (LEXFIND_CTYPES=1, or no module):
test.sh runs them both ways, and BothWaysTest puts the two side by side in one process wherever
the compiled module can be imported.
"""
import errno
import importlib
import gc
import io
import json
import os
import pathlib
import pickle
import random
import subprocess
import sys
import tempfile
import threading
import unittest
import weakref

import lexfind

WORDS = os.environ.get("LEXFIND_WORDS", "/usr/share/dict/american-english")
CLI = os.environ.get("LEXFIND_CLI")
# The patterns scripts/test-packages runs through every package.
HOST_PATTERNS = ["c%t", "qu*", "*ing", "*an*", "%%%%%", "caf%", "*", ""]

SMALL = b"cat\ncaf\xe9\nscat\nd\xc3\xa9j\xc3\xa0\ncart\nCats\nca-t\n"
AT = ["cat", "scat", "ca-t"]  # what *at lists in SMALL


def need_words(test):
    if not os.path.isfile(WORDS):
        test.skipTest("no word list at " + WORDS)


def host_words(pattern):
    """The command-line host's results for one pattern, as bytes."""
    out = subprocess.run([CLI, "--words", WORDS, pattern], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, check=True).stdout
    return out.split(b"\n")[:-1]


def in_child(action):
    """Runs action() in a forked child (POSIX), which shares the loaded package: its result, or
    the type, errno and filename of what it raised, comes back through a pipe."""
    read_end, write_end = os.pipe()
    pid = os.fork()
    if pid == 0:
        code = 0
        try:
            os.close(read_end)
            try:
                outcome = ("returned", action())
            except BaseException as error:  # the test reads what was raised
                outcome = ("raised", type(error).__name__, getattr(error, "errno", None),
                           getattr(error, "filename", None))
            os.write(write_end, pickle.dumps(outcome))
        except BaseException:
            code = 1
        finally:
            os._exit(code)
    os.close(write_end)
    with os.fdopen(read_end, "rb") as pipe:
        data = pipe.read()
    _, status = os.waitpid(pid, 0)
    if status != 0 or not data:
        raise AssertionError("the child failed (wait status %d)" % status)
    return pickle.loads(data)


class CommandLineHostTest(unittest.TestCase):
    """The same words, in the same order, as the command-line host (the four-export library)."""

    def setUp(self):
        if not CLI:
            self.skipTest("LEXFIND_CLI names no command-line host")
        need_words(self)

    def test_same_words_as_the_host(self):
        with lexfind.WordList(WORDS) as words:
            for pattern in HOST_PATTERNS:
                with self.subTest(pattern=pattern):
                    expected = host_words(pattern)
                    found = words.find(pattern.encode())
                    self.assertEqual(found, expected)
                    self.assertEqual(words.find(pattern),
                                     [w.decode("utf-8", "surrogateescape") for w in expected])
                    self.assertEqual(words.count(pattern), len(expected))


class LoadTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.path = os.path.join(cls.folder.name, "small.txt")
        with open(cls.path, "wb") as f:
            f.write(SMALL)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_every_kind_of_path(self):
        for path in [self.path, os.fsencode(self.path), pathlib.Path(self.path)]:
            with self.subTest(path=path), lexfind.WordList(path) as words:
                self.assertEqual(words.find("*at"), AT)
                self.assertEqual(len(words), 7)

    def test_from_bytes_equals_from_path(self):
        need_words(self)
        with open(WORDS, "rb") as f:
            data = f.read()
        patterns = HOST_PATTERNS + ["%r%%%s", "inter*", "*qu%%k*", "house"]
        with lexfind.WordList(WORDS) as from_path:
            for source in [data, bytearray(data), memoryview(data)]:
                with self.subTest(source=type(source).__name__):
                    from_bytes = lexfind.WordList.from_bytes(source)
                    self.assertEqual(len(from_bytes), len(from_path))
                    for pattern in patterns:
                        self.assertEqual(from_bytes.find(pattern), from_path.find(pattern), pattern)
                    from_bytes.close()

    def test_from_bytes_copies(self):
        data = bytearray(b"cat\n")
        words = lexfind.WordList.from_bytes(data)
        data[:] = b"dog\n"
        self.assertEqual(words.find("cat"), ["cat"])
        self.assertEqual(words.find("dog"), [])

    def test_empty_list(self):
        for data in [b"", b"no line end"]:
            with self.subTest(data=data), lexfind.WordList.from_bytes(data) as words:
                self.assertEqual((len(words), words.find("*"), words.count("*")), (0, [], 0))

    def test_failed_open_says_why(self):
        missing = os.path.join(self.folder.name, "missing.txt")
        # path, exception, errno
        cases = [
            (missing, FileNotFoundError, errno.ENOENT),
            (os.fsencode(missing), FileNotFoundError, errno.ENOENT),
            (pathlib.Path(missing), FileNotFoundError, errno.ENOENT),
            (self.folder.name, IsADirectoryError, errno.EISDIR),
        ]
        if os.path.exists("/proc/self/status"):
            cases.append(("/proc/self/status", OSError, errno.EIO))  # measures 0 bytes, gives more
        for path, exception, number in cases:
            with self.subTest(path=path):
                with self.assertRaises(exception) as caught:
                    lexfind.WordList(path)
                self.assertEqual(caught.exception.errno, number)
                self.assertEqual(caught.exception.filename, os.fspath(path))

    @unittest.skipUnless(hasattr(os, "fork"), "POSIX permissions")
    def test_unreadable_file_is_a_permission_error(self):
        folder = tempfile.mkdtemp(dir=self.folder.name)
        os.chmod(folder, 0o755)
        path = os.path.join(folder, "secret.txt")
        with open(path, "wb") as f:
            f.write(b"cat\n")
        os.chmod(path, 0)

        def load():
            if os.getuid() == 0:  # root reads any file: be nobody first
                os.setgroups([])
                os.setgid(65534)
                os.setuid(65534)
            lexfind.WordList(path)

        self.assertEqual(in_child(load), ("raised", "PermissionError", errno.EACCES, path))

    def test_list_of_4_gib_is_refused_as_too_large(self):
        path = os.path.join(self.folder.name, "sparse.txt")
        try:
            with open(path, "wb") as f:
                f.truncate(4 << 30)  # sparse: no 4 GiB written
        except OSError as error:
            self.skipTest("no sparse file of 4 GiB here: %s" % error)
        try:
            with self.assertRaises(OSError) as caught:
                lexfind.WordList(path)
            self.assertEqual(caught.exception.errno, errno.EFBIG)
            self.assertNotIsInstance(caught.exception, MemoryError)
        finally:
            os.remove(path)

    @unittest.skipUnless(hasattr(os, "fork"), "needs fork and resource limits")
    def test_list_too_large_for_memory_is_a_memory_error(self):
        import resource

        # 300,000 words of 12 random letters make some 18 million trie nodes, 360 MB; with
        # 128 MiB of address space beyond what the process holds, the load is refused before it
        # takes them.
        size = 12 * 300000
        raw = random.Random(1).getrandbits(8 * size).to_bytes(size, "little")
        raw = raw.translate(bytes(b"abcdefghijklmnopqrstuvwxyz"[b % 26] for b in range(256)))
        data = b"\n".join(raw[i:i + 12] for i in range(0, size, 12)) + b"\n"

        def load():
            with open("/proc/self/statm") as f:
                held = int(f.read().split()[0]) * os.sysconf("SC_PAGE_SIZE")
            limit = held + (128 << 20)
            resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
            lexfind.WordList.from_bytes(data)

        self.assertEqual(in_child(load)[:2], ("raised", "MemoryError"))

    def test_what_is_no_path_is_a_type_error(self):
        for path in [42, None, 3.5, ["words.txt"], object(), bytearray(b"words.txt")]:
            with self.subTest(path=path), self.assertRaises(TypeError):
                lexfind.WordList(path)
        with self.assertRaises(ValueError):
            lexfind.WordList(self.path + "\0.txt")  # a NUL would cut the path short

    def test_from_bytes_takes_only_bytes(self):
        for data in ["cat\n", 42, None, ["cat"], object()]:
            with self.subTest(data=data), self.assertRaises(TypeError):
                lexfind.WordList.from_bytes(data)


class FindTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.words = lexfind.WordList.from_bytes(SMALL)

    @classmethod
    def tearDownClass(cls):
        cls.words.close()

    def test_kind_of_result_follows_pattern(self):
        # pattern, bytes results, str results
        cases = [
            ("*at", [b"cat", b"scat", b"ca-t"], AT),
            ("caf", [b"caf\xe9"], ["caf\udce9"]),  # not UTF-8: kept as a surrogate
            ("dj", [b"d\xc3\xa9j\xc3\xa0"], ["d\u00e9j\u00e0"]),  # UTF-8
            ("cat", [b"cat", b"ca-t"], ["cat", "ca-t"]),
            ("*ats", [b"Cats"], ["Cats"]),
            ("", [], []),
            ("qzx", [], []),
        ]
        for pattern, as_bytes, as_str in cases:
            with self.subTest(pattern=pattern):
                raw = pattern.encode()
                self.assertEqual(self.words.find(raw), as_bytes)
                self.assertEqual(self.words.find(bytearray(raw)), as_bytes)
                self.assertEqual(self.words.find(memoryview(raw)), as_bytes)
                self.assertEqual(self.words.find(pattern), as_str)
                self.assertEqual(self.words.count(pattern), len(as_bytes))
                self.assertEqual(self.words.count(raw), len(as_bytes))

    def test_pattern_is_passed_whole(self):
        # A NUL in a pattern is a byte like any other that is not a letter, not its end; a
        # surrogate from os.fsdecode goes back to its byte.
        self.assertEqual(self.words.find(b"ca\0t"), [b"cat", b"ca-t"])
        self.assertEqual(self.words.find("ca\0t"), ["cat", "ca-t"])
        self.assertEqual(self.words.find("ca\udce9t"), ["cat", "ca-t"])
        with self.assertRaises(UnicodeEncodeError):  # a surrogate that stands for no byte
            self.words.find("ca\ud800t")

    def test_str_results_are_the_bytes_decoded(self):
        # Random bytes, NUL and line ends aside: decoding the text in one piece must give each
        # word's own decoding, whatever sequences a word ends or begins with.
        generator = random.Random(7)
        alphabet = [b for b in range(256) if b not in (0, 10, 13)]
        lines = [bytes([generator.choice(b"abc")]) +
                 bytes(generator.choice(alphabet) for _ in range(generator.randrange(8)))
                 for _ in range(2000)]
        with lexfind.WordList.from_bytes(b"\n".join(lines) + b"\n") as words:
            for pattern in ["*", "a*", "*b*"]:
                with self.subTest(pattern=pattern):
                    found = words.find(pattern.encode())
                    self.assertTrue(found)
                    self.assertEqual(words.find(pattern),
                                     [w.decode("utf-8", "surrogateescape") for w in found])

    def test_words_holding_nul_bytes(self):
        # The text of the results is cut at the offsets, not at every NUL.
        data = b"c\0at\ncat\nca\0\0t\n\0cat\ncat\0\n\0\n"
        cases = [
            (b"cat", [b"c\0at", b"cat", b"ca\0\0t", b"cat\0"]),
            (b"*at", [b"c\0at", b"cat", b"ca\0\0t", b"\0cat", b"cat\0"]),
            (b"*", [b"c\0at", b"cat", b"ca\0\0t", b"cat\0"]),
        ]
        with lexfind.WordList.from_bytes(data) as words:
            for pattern, expected in cases:
                with self.subTest(pattern=pattern):
                    self.assertEqual(words.find(pattern), expected)
                    self.assertEqual(words.find(pattern.decode()),
                                     [w.decode() for w in expected])
                    self.assertEqual(words.count(pattern), len(expected))
        # A long result list, with a few NULs far apart.
        letters = "abcdefghijklmnopqrstuvwxyz"
        long_list = [(a + b + c).encode() for a in letters for b in letters for c in letters]
        for i in range(0, len(long_list), 5000):
            long_list[i] = long_list[i][:1] + b"\0" + long_list[i][1:]
        with lexfind.WordList.from_bytes(b"\n".join(long_list) + b"\n") as words:
            self.assertEqual(words.find(b"%%%"), long_list)
            self.assertEqual(words.find("%%%"), [w.decode() for w in long_list])

    def test_pattern_of_another_type_is_a_type_error(self):
        old = lexfind.Lexfind()
        for pattern in [42, None, 3.5, ["c%t"], ("c%t",), object(), {"c%t": 1}]:
            with self.subTest(pattern=pattern):
                for search in [self.words.find, self.words.count, old.find]:
                    with self.assertRaises(TypeError):
                        search(pattern)

    def test_pattern_by_name_and_of_subclasses(self):
        class Text(str):
            pass

        class Raw(bytes):
            pass

        # call, expected
        cases = [
            (lambda: self.words.find(pattern="*at"), AT),
            (lambda: self.words.find(pattern=b"*at"), [w.encode() for w in AT]),
            (lambda: self.words.count(pattern="*at"), 3),
            (lambda: self.words.find(Text("*at")), AT),
            (lambda: self.words.find(Raw(b"*at")), [w.encode() for w in AT]),
            (lambda: self.words.count(Raw(b"*at")), 3),
        ]
        for i, (call, expected) in enumerate(cases):
            with self.subTest(case=i):
                found = call()
                self.assertEqual(found, expected)
                if isinstance(expected, list):
                    self.assertEqual([type(w) for w in found], [type(w) for w in expected])
        for call in [lambda: self.words.find(), lambda: self.words.find("cat", "dog"),
                     lambda: self.words.find(word="cat"), lambda: self.words.count(),
                     lambda: self.words.count("cat", pattern="cat")]:
            with self.assertRaises(TypeError):
                call()

    def test_results_are_copies(self):
        first = self.words.find("*at")
        self.words.find("*")
        self.assertEqual(first, AT)

    def test_cannot_be_pickled(self):
        with self.assertRaises(TypeError):
            pickle.dumps(self.words)

    def test_version(self):
        expected = os.environ.get("LEXFIND_VERSION")
        if expected:
            self.assertEqual(lexfind.__version__, expected)
        try:
            from importlib import metadata  # Python 3.8 and later
        except ImportError:
            metadata = None
        if metadata is not None:
            try:
                self.assertEqual(lexfind.__version__, metadata.version("lexfind"))
            except metadata.PackageNotFoundError:
                pass  # run from the source tree: not installed
        self.assertRegex(lexfind.__version__, r"^\d+\.\d+\.\d+$")
        self.assertEqual(lexfind.__version__, lexfind._native.library().version_text)


class LinesTest(unittest.TestCase):
    # Lines that no pattern lists (empty, no letter, a first byte that is no letter) among them,
    # NUL bytes, bytes that are not UTF-8, a repeat, CR bytes; and words that are no line.
    LISTS = [SMALL, b"c\0at\ncat\n\n123\nCats\ncaf\xe9\r\ncat\n-ca-t-\n", b"", b"\n\n", b"tail"]
    ABSENT = [b"ca", b"cats", b"CAT", b"12", b"c\0a", b"Cat", b"dog", b"ca-t-", b"\0", b" "]

    def test_iteration_and_membership(self):
        for name, library in BothWaysTest.backends().items():
            for data in self.LISTS:
                with self.subTest(backend=name, data=data[:24]):
                    words = BothWaysTest.word_list(library, data)
                    lines = [line.replace(b"\r", b"") for line in data.split(b"\n")[:-1]]
                    texts = [line.decode("utf-8", "surrogateescape") for line in lines]
                    self.assertEqual(list(words), texts)
                    self.assertEqual(list(words), texts)  # again, from the objects made
                    for line, text in zip(lines, texts):
                        self.assertIn(line, words)
                        self.assertIn(text, words)
                        self.assertIn(memoryview(line), words)
                    for absent in self.ABSENT:
                        if absent not in lines:
                            self.assertNotIn(absent, words)
                            self.assertNotIn(absent.decode("utf-8", "surrogateescape"), words)
                    self.assertRaises(TypeError, lambda: 42 in words)
                    words.close()


class CloseTest(unittest.TestCase):
    def test_closed_list_raises_value_error(self):
        words = lexfind.WordList.from_bytes(SMALL)
        words.close()
        words.close()  # again: nothing happens
        self.assertTrue(words.closed)
        for use in [lambda: words.find("cat"), lambda: words.count("cat"), lambda: len(words),
                    words.__enter__, lambda: iter(words), lambda: "cat" in words]:
            with self.assertRaises(ValueError):
                use()
        self.assertIn("closed", repr(words))

    def test_with_block_closes(self):
        with lexfind.WordList.from_bytes(SMALL) as words:
            self.assertFalse(words.closed)
            self.assertIn("7 words", repr(words))
        self.assertTrue(words.closed)

    def test_list_is_freed_once_closed_and_unused(self):
        words = lexfind.WordList.from_bytes(SMALL)
        handle = weakref.ref(words._handle)
        words.find("*")
        words.close()
        gc.collect()
        self.assertIsNone(handle())

    def test_close_during_searches_in_other_threads(self):
        # Threads search one list while it is closed under them: each search either gives the
        # full answer or ValueError, and the interpreter survives.
        need_words(self)
        expected = {}
        with lexfind.WordList(WORDS) as words:
            for pattern in ["*", "*a*", "c%t", "%%%%%"]:
                expected[pattern] = words.find(pattern)
        for _ in range(5):
            words = lexfind.WordList(WORDS)
            started = threading.Barrier(5)
            failures = []

            def search():
                started.wait()
                patterns = list(expected)
                try:
                    while True:
                        for pattern in patterns:
                            found = words.find(pattern)
                            if found != expected[pattern] or words.count(pattern) != len(found):
                                failures.append(pattern)
                except ValueError:
                    return

            threads = [threading.Thread(target=search) for _ in range(4)]
            for thread in threads:
                thread.start()
            started.wait()
            words.close()
            for thread in threads:
                thread.join()
            self.assertEqual(failures, [])


class WordObjectsTest(unittest.TestCase):
    """The compiled module keeps one object per line of a list, made on first use; ctypes makes
    them anew. Either way a result list holds the words of its own lines, and takes no reference
    it does not give back."""

    def test_each_kind_first_in_either_order(self):
        data = SMALL + b"cat\n\ncaf\xe9\n"
        # patterns in the order they are searched, each as str or bytes
        orders = [
            [("*", str), ("*", bytes), ("*at", str), ("*at", bytes)],
            [("*at", bytes), ("*", bytes), ("*", str), ("c*", str)],
            [("cat", str), ("*", str), ("*", bytes), ("caf", bytes), ("caf", str)],
        ]
        for order in orders:
            with self.subTest(order=order), lexfind.WordList.from_bytes(data) as words:
                for pattern, kind in order:
                    found = words.find(pattern.encode() if kind is bytes else pattern)
                    expected = [w for w in data.split(b"\n")[:-1]
                                if w in set(words.find(pattern.encode()))]
                    self.assertEqual(sorted(found), sorted(expected if kind is bytes else
                                                           [w.decode("utf-8", "surrogateescape")
                                                            for w in expected]))
                    self.assertEqual(len(found), words.count(pattern))

    def test_repeated_lines_each_listed(self):
        with lexfind.WordList.from_bytes(b"cat\ncat\n\ncat\ncot\n") as words:
            self.assertEqual(words.find("c%t"), ["cat", "cat", "cat", "cot"])
            self.assertEqual(words.find(b"c%t"), [b"cat", b"cat", b"cat", b"cot"])
            self.assertEqual(len(words), 5)

    def test_searches_take_no_lasting_reference(self):
        words = lexfind.WordList.from_bytes(SMALL)
        cached = lexfind._native.speedups is not None
        for pattern in ["*at", b"*at"]:
            with self.subTest(pattern=pattern):
                word = words.find(pattern)[0]
                before = sys.getrefcount(word)
                for _ in range(1000):
                    found = words.find(pattern)
                    del found
                self.assertEqual(sys.getrefcount(word), before)
        kept = [words.find(b"cat")[0], words.find("cat")[0]]
        before = [sys.getrefcount(word) for word in kept]
        words.close()
        gc.collect()
        # The list's own reference to each word goes with the list.
        self.assertEqual([sys.getrefcount(word) for word in kept],
                         [count - 1 if cached else count for count in before])
        self.assertEqual(kept, [b"cat", "cat"])

    def test_results_outlive_their_list(self):
        words = lexfind.WordList.from_bytes(SMALL)
        found = [words.find("*"), words.find(b"*")]
        expected = [list(found[0]), list(found[1])]
        words.close()
        gc.collect()
        self.assertEqual(found, expected)

    def test_threads_fill_a_new_list_side_by_side(self):
        # Every thread searches a list that has made no word yet, so that they make the words of
        # the same lines at the same time.
        need_words(self)
        patterns = ["*an*", "*", "s%%%%", "*ing", "c*"]
        with lexfind.WordList(WORDS) as reference:
            expected = {(p, kind): reference.find(p.encode() if kind is bytes else p)
                        for p in patterns for kind in (str, bytes)}
        for _ in range(3):
            words = lexfind.WordList(WORDS)
            started = threading.Barrier(6)
            failures = []

            def search(seed):
                order = list(expected)
                random.Random(seed).shuffle(order)
                started.wait()
                for pattern, kind in order:
                    found = words.find(pattern.encode() if kind is bytes else pattern)
                    if found != expected[pattern, kind]:
                        failures.append((seed, pattern, kind))

            threads = [threading.Thread(target=search, args=(seed,)) for seed in range(6)]
            for thread in threads:
                thread.start()
            for thread in threads:
                thread.join()
            words.close()
            self.assertEqual(failures, [])


class BothWaysTest(unittest.TestCase):
    """The compiled module and ctypes give the same words, the same errors."""

    def test_ctypes_in_a_child_gives_the_same(self):
        need_words(self)
        patterns = HOST_PATTERNS + ["%r%%%s", "*qu%%k*", "*a*"]
        program = (
            "import json, sys, lexfind\n"
            "assert lexfind._native.speedups is None\n"
            "assert isinstance(lexfind._native.library().backend, lexfind._native.CtypesBackend)\n"
            "with lexfind.WordList(sys.argv[1]) as words:\n"
            "    out = [[words.find(p), words.count(p.encode())] for p in sys.argv[2:]]\n"
            "try:\n"
            "    lexfind.WordList(sys.argv[1] + '.missing')\n"
            "except OSError as error:\n"
            "    out.append([type(error).__name__, error.errno, error.filename])\n"
            "json.dump(out, sys.stdout)\n")
        env = dict(os.environ, LEXFIND_CTYPES="1",
                   PYTHONPATH=os.pathsep.join(p for p in sys.path if p))
        child = subprocess.run([sys.executable, "-c", program, WORDS] + patterns, env=env,
                               stdout=subprocess.PIPE, check=True)
        in_child = json.loads(child.stdout.decode("utf-8", "surrogatepass"))
        here = []
        with lexfind.WordList(WORDS) as words:
            for pattern in patterns:
                here.append([words.find(pattern), words.count(pattern.encode())])
        with self.assertRaises(OSError) as raised:
            lexfind.WordList(WORDS + ".missing")
        here.append([type(raised.exception).__name__, raised.exception.errno,
                     raised.exception.filename])
        self.assertEqual(in_child, here)

    @staticmethod
    def backends():
        """{name: a _native.Library} of each backend there is: ctypes always, the compiled
        module wherever it can be imported, LEXFIND_CTYPES or not."""
        path = lexfind._native.library().path
        libraries = {"ctypes": lexfind._native.Library(path, module=None)}
        try:
            module = importlib.import_module("lexfind._speedups")
        except ImportError:
            module = None
        if (module is not None and sys.implementation.name == "cpython"
                and sys.version_info >= (3, 10)):
            libraries["module"] = lexfind._native.Library(path, module=module)
        return libraries

    @staticmethod
    def word_list(library, data):
        """A WordList of `data` whose handle comes from `library`'s backend."""
        words = lexfind.WordList.__new__(lexfind.WordList)
        words._handle = library.from_bytes(data)
        return words

    def test_both_backends_in_one_process(self):
        libraries = self.backends()
        if len(libraries) < 2:
            self.skipTest("no compiled module to put beside ctypes")
        generator = random.Random(11)
        alphabet = [b for b in range(256) if b not in (10, 13)]
        noise = b"".join(bytes([generator.choice(b"abc")]) +
                         bytes(generator.choice(alphabet) for _ in range(generator.randrange(6)))
                         + b"\n" for _ in range(500))
        lists = [SMALL, b"c\0at\ncat\nca\0\0t\n\0cat\ncat\0\n\0\n", noise, b"",
                 b"cat\ncat\n\ncot\n"]
        patterns = ["*", "*at", "c%t", "caf", "dj", "*a*", "%%", "", "ca\0t", "ca\udce9t"]

        def outcome(call):
            try:
                value = call()
            except Exception as error:  # the test compares what each backend raised
                return type(error).__name__, str(error)
            return value, [type(word) for word in value] if isinstance(value, list) else None

        def uses(words):
            calls = [lambda: len(words), lambda: list(words)]
            calls += [lambda w=word: w in words for word in (b"cat", "cat", b"", "ca\udce9t", 7)]
            for pattern in patterns + [42, None, ["c%t"], "ca\ud800t"]:
                calls.append(lambda p=pattern: words.find(p))
                calls.append(lambda p=pattern: words.count(p))
                if pattern in patterns:
                    raw = pattern.encode("utf-8", "surrogateescape")
                    for kind in (bytes, bytearray, memoryview):
                        calls.append(lambda p=kind(raw): words.find(p))
                        calls.append(lambda p=kind(raw): words.count(p))
            return calls

        for i, data in enumerate(lists):
            with self.subTest(data=i):
                seen = {}
                for name, library in libraries.items():
                    words = self.word_list(library, data)
                    # Twice: the compiled module's second search reuses the objects of the first.
                    seen[name] = [outcome(call) for call in uses(words) * 2]
                    words.close()
                    seen[name] += [outcome(call) for call in uses(words)[:3]]  # closed
                self.assertEqual(seen["module"], seen["ctypes"])

    def test_compiled_handle_refuses_what_the_package_never_passes(self):
        libraries = self.backends()
        if "module" not in libraries:
            self.skipTest("no compiled module")
        handle = libraries["module"].from_bytes(SMALL)

        class Text(str):
            pass

        for pattern in [bytearray(b"cat"), memoryview(b"cat"), Text("cat"), 42, None]:
            for search in [handle.find, handle.count]:
                with self.subTest(pattern=pattern), self.assertRaises(TypeError):
                    search(pattern)
        self.assertEqual((handle.find(b"cat"), handle.find("cat"), handle.count(b"cat"),
                          handle.count("cat"), handle.size),
                         ([b"cat", b"ca-t"], ["cat", "ca-t"], 2, 2, 7))


class ThreadsTest(unittest.TestCase):
    def test_threads_search_two_lists_side_by_side(self):
        need_words(self)
        with open(WORDS, "rb") as f:
            second_bytes = b"".join(sorted(f.readlines(), key=lambda line: line[::-1]))
        first = lexfind.WordList(WORDS)
        second = lexfind.WordList.from_bytes(second_bytes[: len(second_bytes) // 2])
        patterns = ["c%t", "*ing", "qu*", "%%a%%%e%", "*an*", "s%%%%", "house", "*"]
        expected = [(words, pattern, words.find(pattern)) for words in (first, second)
                    for pattern in patterns]
        self.assertNotEqual(expected[0][2], expected[len(patterns)][2])
        failures = []

        def search(seed):
            generator = random.Random(seed)
            for _ in range(60):
                words, pattern, result = generator.choice(expected)
                as_bytes = generator.random() < 0.5
                found = words.find(pattern.encode() if as_bytes else pattern)
                want = [w.encode("utf-8", "surrogateescape") for w in result] if as_bytes else result
                if found != want or words.count(pattern) != len(result):
                    failures.append((seed, pattern))

        threads = [threading.Thread(target=search, args=(seed,)) for seed in range(8)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        first.close()
        second.close()
        self.assertEqual(failures, [])


class LexfindTest(unittest.TestCase):
    """The first interface: load() gives a bool, find() a list, each object its own list."""

    def test_load_and_find(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "small.txt")
            with open(path, "wb") as f:
                f.write(SMALL)
            lx = lexfind.Lexfind()
            self.assertEqual((lx.find("cat"), lx.find(b"cat")), ([], []))  # nothing loaded yet
            self.assertTrue(lx.load(path))
            self.assertEqual(lx.find("*at"), AT)
            self.assertFalse(lx.load(os.path.join(folder, "missing.txt")))
            self.assertFalse(lx.load(folder))
            self.assertEqual(lx.find(b"*at"), [w.encode() for w in AT])  # the earlier list stays
            other = lexfind.Lexfind()
            self.assertTrue(other.load(pathlib.Path(path)))
            with self.assertRaises(TypeError):
                lx.load(42)

    def test_library_that_is_no_lexfind_api_library(self):
        with self.assertRaises(OSError):
            lexfind.Lexfind(os.path.join(tempfile.gettempdir(), "no-such-library.so"))


class MainTest(unittest.TestCase):
    def run_main(self, arguments, stdin=b""):
        out = io.BytesIO()
        saved = sys.stdin, sys.stdout, sys.stderr
        sys.stdin = io.TextIOWrapper(io.BytesIO(stdin))
        sys.stdout = io.TextIOWrapper(out)
        sys.stderr = io.StringIO()
        try:
            status = lexfind.main(["lexfind"] + arguments)
            sys.stdout.flush()
            return status, out.getvalue()
        finally:
            sys.stdin, sys.stdout, sys.stderr = saved

    def test_main(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "small.txt")
            with open(path, "wb") as f:
                f.write(SMALL)
            # arguments, standard input, exit status, output
            cases = [
                ([path, "*at", "caf"], b"", 0, b"cat\nscat\nca-t\ncaf\xe9\n"),
                ([path], b"*at\ncaf\n", 0, b"cat\nscat\nca-t\ncaf\xe9\n"),
                (["--count", path, "*at", ""], b"", 0, b"*at\t3\n\t0\n"),
                ([os.path.join(folder, "missing.txt"), "cat"], b"", 1, b""),
                ([], b"", 2, b""),
            ]
            for arguments, stdin, status, output in cases:
                with self.subTest(arguments=arguments):
                    self.assertEqual(self.run_main(arguments, stdin), (status, output))


if __name__ == "__main__":
    unittest.main()
