"""test_lexfind.py: what the wrapper adds to the library: bytes or str by the pattern's kind, a
word that is not UTF-8, a failed load. The results themselves are checked against the
command-line host by scripts/test-samples. Run: LEXFIND_LIBRARY=... python3 test_lexfind.py"""
import os
import tempfile
import unittest

import lexfind

WORDS = b"cat\ncaf\xe9\nscat\nd\xc3\xa9j\xc3\xa0\n"


class LexfindTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.words = os.path.join(cls.folder.name, "words.txt")
        with open(cls.words, "wb") as f:
            f.write(WORDS)
        cls.lx = lexfind.Lexfind()
        assert cls.lx.load(cls.words)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_kind_of_result_follows_pattern(self):
        # pattern, bytes results, str results
        cases = [
            ("*at", [b"cat", b"scat"], ["cat", "scat"]),
            ("caf", [b"caf\xe9"], ["caf\udce9"]),  # not UTF-8: kept as a surrogate
            ("dj", [b"d\xc3\xa9j\xc3\xa0"], ["déjà"]),  # UTF-8; only its a to z count as letters
            ("", [], []),
        ]
        for pattern, as_bytes, as_str in cases:
            with self.subTest(pattern=pattern):
                self.assertEqual(self.lx.find(pattern.encode()), as_bytes)
                self.assertEqual(self.lx.find(pattern), as_str)
                self.assertEqual([w.encode("utf-8", "surrogateescape") for w in as_str], as_bytes)

    def test_results_outlive_the_next_find(self):
        first = self.lx.find(b"*at")
        self.lx.find(b"*")
        self.assertEqual(first, [b"cat", b"scat"])

    def test_failed_load_keeps_the_list(self):
        self.assertFalse(self.lx.load(os.path.join(self.folder.name, "missing.txt")))
        self.assertEqual(self.lx.find("*at"), ["cat", "scat"])
        self.assertTrue(self.lx.load(self.words.encode()))  # a bytes path works too


if __name__ == "__main__":
    unittest.main()
