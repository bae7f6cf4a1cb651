"""test_command_line.py: python3 -m lexfind against docs/command-line.md and the native host.

    python3 -m unittest test_command_line      (from this folder, with lexfind importable)

Each row of the tables below is one invocation: its arguments, its standard input, the whole
standard output expected (None: the native host's, for Debian's wamerican and for the usage), the
exit status and a fragment that standard error must hold ("" when it must be empty). The outputs
on the small lists of tests/cli_fixtures/ follow from the rules of include/lexfind_api.h
(tests/cli_test.sh works them out by hand, and says what each list holds). Where LEXFIND_CLI
names the native host, each row runs there too, and the two must print the same bytes on
standard output and on standard error (the milliseconds of --time aside) and end with the same
status.

The Python host runs as a user runs it, `python -m lexfind` in a child process, through the
backend the package takes here (the compiled module, or ctypes), and, where the compiled module
is there, once more through ctypes (LEXFIND_CTYPES=1). packaging/python/test.sh runs it against
each wheel installed; scripts/test-samples against the build tree.

Environment: LEXFIND_CLI, the native host; LEXFIND_WORDS, Debian's wamerican by default;
LEXFIND_FIXTURES, the folder tests/cli_fixtures (by default found from this file in the source
tree).
"""
import importlib.util
import os
import re
import select
import signal
import subprocess
import sys
import tempfile
import unittest

import lexfind

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.environ.get("LEXFIND_FIXTURES") or os.path.join(
    HERE, os.pardir, os.pardir, os.pardir, "tests", "cli_fixtures")
WORDS = os.environ.get("LEXFIND_WORDS", "/usr/share/dict/american-english")
CLI = os.environ.get("LEXFIND_CLI")

# The backends the Python host is run through: the process's own environment (the compiled module
# where it is used), and ctypes besides when that is another one.
BACKENDS = [("default", {})]
if lexfind._native.speedups is not None:
    BACKENDS.append(("ctypes", {"LEXFIND_CTYPES": "1"}))

# What --time adds: its milliseconds are the host's own.
MILLISECONDS = re.compile(rb" in [0-9][0-9.e+-]* ms$", re.M)


def fixture_rows(f, tmp):
    """The rows on the small lists: f(NAME) is the path of tests/cli_fixtures/NAME, tmp a folder
    of this test's files (none.txt is missing, folder a folder, crlf.txt is "cot<CR><LF>",
    no-newline.txt is "cot" without an LF, raw.txt holds bytes that are not UTF-8)."""
    p, s, bad = f("plain.txt"), f("scored.txt"), f("scored-bad.txt")
    tab, space, caps, ex = f("scored-tab.txt"), f("scored-space.txt"), f("capitals.txt"), f(
        "exclude.txt")
    none, folder = os.path.join(tmp, "none.txt"), os.path.join(tmp, "folder")
    crlf, no_lf = os.path.join(tmp, "crlf.txt"), os.path.join(tmp, "no-newline.txt")
    raw = os.path.join(tmp, "raw.txt")
    return [
        # The package's first form and the native host's: the same words.
        ([p, "*at"], b"", b"cat\nscat\nat\n", 0, ""),
        (["--words", p, "*at"], b"", b"cat\nscat\nat\n", 0, ""),
        (["--count", p, "ca*", "%"], b"", b"ca*\t2\n%\t0\n", 0, ""),
        (["--words", p, "--count", "ca*"], b"", b"ca*\t2\n", 0, ""),
        ([p, "c%t", "*at", "ca*"], b"", b"cat\ncat\nscat\nat\ncat\ncart\n", 0, ""),
        ([p, "zz", ""], b"", b"", 0, ""),
        ([s, "c%t"], b"", b"cat;50\ncot;70\ncut;-5\n", 0, ""),  # not --scored: lines whole
        ([caps, "c%t"], b"", b"cat\n", 0, ""),
        # Patterns from standard input: each line, the bytes after the last LF, empty lines.
        ([p], b"at\nc%t\n", b"at\ncat\n", 0, ""),
        ([p], b"at\nc%t", b"at\ncat\n", 0, ""),
        (["--count", p], b"ca*\n\n*at\n", b"ca*\t2\n\t0\n*at\t3\n", 0, ""),
        (["--count", p], b"", b"", 0, ""),
        (["--count", p], b"\n", b"\t0\n", 0, ""),
        (["--count", p], b"%" * 70000 + b"\n" + b"c" * 70000 + b"\nc%t",  # longer than a read
         b"%" * 70000 + b"\t0\n" + b"c" * 70000 + b"\t0\nc%t\t1\n", 0, ""),
        (["--count", p], b"\n" * 3 + b"a" * 140000, b"\t0\n" * 3 + b"a" * 140000 + b"\t0\n", 0, ""),
        (["--words", p], b"c%t\r\n", b"cat\n", 0, ""),  # the CR stays, and the syntax passes it
        (["--count", p], b"c%t\r\n", b"c%t\r\t1\n", 0, ""),
        (["--extended", p], b"c%t\r\nca*\n", b"cat\ncart\n", 1,
         "lexfind: c%t\r: byte offset 3: a byte that means nothing in the pattern"),
        # The plain search reads a pattern up to a NUL; a query takes every byte (and the
        # basic syntax passes over the NUL).
        (["--count", p], b"ca*\0x\n", b"ca*\0x\t2\n", 0, ""),
        (["--count", "--limit", "9", p], b"ca*\0x\n", b"ca*\0x\t0\n", 0, ""),
        (["--count", "--limit", "9", p], b"c\0at\n", b"c\0at\t1\n", 0, ""),
        (["--extended", p], b"c\0t\n", b"", 1, "byte offset 1: a byte that means nothing"),
        # Arguments: options anywhere, -x and - free, -- ends the options, the last --words counts.
        (["--words", p, "-at"], b"", b"at\n", 0, ""),
        ([p, "-", "-x"], b"", b"", 0, ""),
        (["--words", p, "--", "--at"], b"", b"at\n", 0, ""),
        (["--", p, "--at", "-h"], b"", b"at\n", 0, ""),
        (["*at", "--words", p], b"", b"cat\nscat\nat\n", 0, ""),
        (["--words", none, "--words", p, "c%t"], b"", b"cat\n", 0, ""),
        ([p, "c%t", "--count"], b"", b"c%t\t1\n", 0, ""),
        (["--limit", "1", "--limit=2", p, "*at"], b"", b"cat\nscat\n", 0, ""),
        (["--words=" + p, "--limit=0", "*at"], b"", b"", 0, ""),
        # --time: on standard error only.
        (["--time", "--words", p, "*at"], b"", b"cat\nscat\nat\n", 0,
         "lexfind: loaded %s in " % p),
        (["--time", p, "*at"], b"", b"cat\nscat\nat\n", 0, "lexfind: *at: 3 results in "),
        (["--time", "--extended", p, "c*t"], b"", b"cat\ncart\n", 0,
         "lexfind: c*t: 2 results in "),
        (["--time", "--count", p, "ca*"], b"", b"ca*\t2\n", 0, "lexfind: ca*: 2 results in "),
        (["--time", "--letters", p, "%at"], b"", b"1: c=1\n2: a=1\n3: t=1\ntotal: 1\n", 0,
         "lexfind: %at: 1 results in "),

        # A list that cannot be read: the library's reason, through either path.
        ([none, "cat"], b"", b"", 1, "lexfind: cannot read the word list %s: no such file" % none),
        (["--words", folder, "cat"], b"", b"", 1,
         "lexfind: cannot read the word list %s: is a directory" % folder),
        (["/proc/self/status", "cat"], b"", b"", 1,
         "lexfind: cannot read the word list /proc/self/status: not read in full"),
        (["--extended", none, "cat"], b"", b"", 1,
         "lexfind: cannot read the word list %s: no such file" % none),
        (["--scored", folder, "cat"], b"", b"", 1,
         "lexfind: cannot read the word list %s: is a directory" % folder),
        (["-", "cat"], b"", b"", 1, "lexfind: cannot read the word list -: no such file"),
        (["--", "-h"], b"", b"", 1, "lexfind: cannot read the word list -h: no such file"),
        (["--scored", bad, "cat"], b"", b"", 1,
         "lexfind: cannot read the word list %s: line 2: a line without a score" % bad),
        (["--scored", "--separator", "tab", tab, "cat"], b"", b"", 1,
         "lexfind: cannot read the word list %s: line 3: a line without a score" % tab),
        (["--scored", tab, "cat"], b"", b"", 1,
         "lexfind: cannot read the word list %s: line 1: " % tab),
        (["--scored", "--fold-case", p, "cat"], b"", b"", 1,
         "lexfind: cannot read the word list %s: line 1: " % p),
        ([none], b"cat\n", b"", 1, "lexfind: cannot read the word list"),

        # Scored lists.
        (["--scored", s, "c%t"], b"", b"cat\ncot\ncut\n", 0, ""),
        (["--scored", "--scores", s, "c%t"], b"", b"cat\t50\ncot\t70\ncut\t-5\n", 0, ""),
        (["--scored", "--scores", "--by-score", s, "c%t"], b"", b"cot\t70\ncat\t50\ncut\t-5\n",
         0, ""),
        (["--scored", "--min-score", "50", s, "c%t"], b"", b"cat\ncot\n", 0, ""),
        (["--scored", "--min-score", "+51", "--scores", s, "c%t"], b"", b"cot\t70\n", 0, ""),
        (["--scored", "--min-score=-5", s, "c%t"], b"", b"cat\ncot\ncut\n", 0, ""),
        (["--scored", "--limit", "1", s, "c%t"], b"", b"cat\n", 0, ""),
        (["--scored", "--limit", "007", s, "c%t"], b"", b"cat\ncot\ncut\n", 0, ""),
        (["--scored", "--limit", "0", s, "c%t"], b"", b"", 0, ""),
        (["--scored", "--limit", "18446744073709551615", s, "c%t"], b"", b"cat\ncot\ncut\n", 0,
         ""),
        (["--scored", "--count", "--min-score", "0", "--extended", s, "c%t", "*"], b"",
         b"c%t\t2\n*\t6\n", 0, ""),
        (["--scored", "--count", "--limit", "2", "--extended", s, "*"], b"", b"*\t2\n", 0, ""),
        (["--scored", "--extended", s, "c*t"], b"", b"cat\ncot\ncut\ncoat\n", 0, ""),
        (["--scored", "--extended", "--by-score", "--scores", s, "c*t"], b"",
         b"cot\t70\ncoat\t70\ncat\t50\ncut\t-5\n", 0, ""),
        (["--scored", "--extended", "--by-score", "--limit", "2", "--scores", s, "c*t"], b"",
         b"cot\t70\ncoat\t70\n", 0, ""),
        (["--scored", "--default-score", "5", "--scores", "--extended", bad, "*"], b"",
         b"act\t-7\ncat\t50\ncat\t5\ncot;\t5\ngat\t-2147483648\ntag;2147483648\t5\ncut;x\t5\n"
         b"rock;n;roll\t5\n", 0, ""),
        (["--scored", "--default-score", "5", "--scores", "--extended", "--by-score", bad, "*"],
         b"", b"cat\t50\ncat\t5\ncot;\t5\ntag;2147483648\t5\ncut;x\t5\nrock;n;roll\t5\n"
         b"act\t-7\ngat\t-2147483648\n", 0, ""),
        (["--scored", "--default-score", "-1", "--min-score", "0", "--extended", bad, "*"], b"",
         b"cat\n", 0, ""),
        (["--scored", "--default-score", "0", "--min-score", "-2147483648", "--count",
          "--extended", bad, "*"], b"", b"*\t8\n", 0, ""),
        (["--scored", "--default-score", "+0", "--min-score", "-2147483647", "--count",
          "--extended", bad, "*"], b"", b"*\t7\n", 0, ""),
        (["--scored", "--default-score", "2147483647", "--scores", bad, "cot"], b"",
         b"cot;\t2147483647\n", 0, ""),
        (["--scored", "--separator", "tab", "--default-score", "0", "--scores", "--by-score",
          tab, "c%t"], b"", b"cot\t9\ncat\t3\ncut;4\t0\n", 0, ""),
        (["--scored", "--separator", "space", "--scores", "--extended", space, "*"], b"",
         b"at\t1\nrock n roll\t7\n", 0, ""),
        (["--scored", "--separator= ", "--scores", "--extended", space, "*"], b"",
         b"at\t1\nrock n roll\t7\n", 0, ""),
        (["--scored", "--separator", "\t", "--scores", tab, "cot"], b"", b"", 1, "line 3: "),
        (["--scored", "--separator", "\t", "--default-score", "1", "--scores", tab, "c%t"], b"",
         b"cat\t3\ncot\t9\ncut;4\t1\n", 0, ""),
        # Any one byte is passed, and the list is read with it.
        (["--scored", "--separator", b"\xe9", s, "cat"], b"", b"", 1,
         "lexfind: cannot read the word list %s: line 1: a line without a score" % s),
        (["--scored", "--separator", "0", "--default-score", "1", "--scores", s, "c%t"], b"",
         b"cat;50\t1\ncot;70\t1\ncut;-5\t1\n", 0, ""),

        # Case.
        (["--fold-case", caps, "c%t"], b"", b"Cat\ncat\nCOT\n", 0, ""),
        (["--fold-case", caps, "C%T"], b"", b"Cat\ncat\nCOT\n", 0, ""),
        (["--fold-case", "--extended", caps, "*t"], b"", b"Cat\ncat\nCOT\na-Cut\n", 0, ""),
        (["--fold-case", "--count", caps, "d*"], b"", b"d*\t1\n", 0, ""),

        # The richer syntax.
        (["--extended", p, "*at"], b"", b"at\ncat\nscat\n", 0, ""),
        (["--extended", p, "c%%t"], b"", b"cart\n", 0, ""),
        (["--extended", p, "?at", ".at"], b"", b"cat\ncat\n", 0, ""),
        (["--extended", p, "[bc]at"], b"", b"cat\n", 0, ""),
        (["--extended", p, "[^c]%%%", "[!c]%%%"], b"", b"scat\nscat\n", 0, ""),
        (["--extended", p, "@t", "#at"], b"", b"at\ncat\n", 0, ""),
        (["--extended", p, "[a-c]*"], b"", b"at\ncat\ncart\n", 0, ""),
        (["--extended", "--limit=1", p, "*at"], b"", b"at\n", 0, ""),
        (["--extended", "--count", p, "*at", "c*"], b"", b"*at\t3\nc*\t2\n", 0, ""),
        (["--extended", p], b"c%t\nca*\n", b"cat\ncat\ncart\n", 0, ""),
        (["--limit", "100", p, "*at"], b"", b"cat\nscat\nat\n", 0, ""),
        (["--limit", "2", p, "*at"], b"", b"cat\nscat\n", 0, ""),
        (["--limit", "1", "--count", p, "*at"], b"", b"*at\t1\n", 0, ""),

        # Patterns refused: the byte offset from 0, nothing printed for them, the others run.
        (["--extended", p, "c[at"], b"", b"", 1,
         "lexfind: c[at: byte offset 1: a [ that is never closed"),
        (["--extended", p, "c1t"], b"", b"", 1,
         "lexfind: c1t: byte offset 1: a byte that means nothing in the pattern"),
        (["--extended", p, "c[e-a]t"], b"", b"", 1,
         "lexfind: c[e-a]t: byte offset 2: a range that runs backwards"),
        (["--extended", p, "[^a-z]"], b"", b"", 1,
         "lexfind: [^a-z]: byte offset 0: a set that holds no letter"),
        (["--extended", "--count", p, "c[at"], b"", b"", 1, "lexfind: c[at: byte offset 1: "),
        (["--extended", p, "c[at", "c%t"], b"", b"cat\n", 1, "lexfind: c[at: byte offset 1: "),
        (["--extended", p], b"c1t\nc%t\n", b"cat\n", 1, "lexfind: c1t: byte offset 1: "),
        (["--letters", p, "ca*"], b"", b"", 1,
         "lexfind: ca*: byte offset 2: a * where the letters that fit take none"),
        (["--letters", p, "*at"], b"", b"", 1, "lexfind: *at: byte offset 0: "),
        (["--letters", "--extended", p, "c*t"], b"", b"", 1, "lexfind: c*t: byte offset 1: "),
        (["--extended", p, b"c\xc3\xa9t"], b"", b"", 1, "byte offset 1: "),

        # The letters that fit.
        (["--scored", "--letters", s, "c%t"], b"", b"1: c=3\n2: a=1 o=1 u=1\n3: t=3\ntotal: 3\n",
         0, ""),
        (["--scored", "--letters", "--min-score", "0", s, "c%t"], b"",
         b"1: c=2\n2: a=1 o=1\n3: t=2\ntotal: 2\n", 0, ""),
        (["--scored", "--letters", "--extended", s, "[cd]%%"], b"",
         b"1: c=3 d=1\n2: a=1 o=2 u=1\n3: g=1 t=3\ntotal: 4\n", 0, ""),
        (["--scored", "--letters", "--extended", "--min-score", "100", s, "[cd]%%"], b"",
         b"1:\n2:\n3:\ntotal: 0\n", 0, ""),
        (["--letters", "--extended", p, "[a-z]%%%"], b"",
         b"1: c=1 s=1\n2: a=1 c=1\n3: a=1 r=1\n4: t=2\ntotal: 2\n", 0, ""),
        (["--letters", p, "%at", "%"], b"", b"1: c=1\n2: a=1\n3: t=1\ntotal: 1\n1:\ntotal: 0\n",
         0, ""),
        (["--letters", p, ""], b"", b"total: 0\n", 0, ""),
        (["--letters", "--limit", "0", p, "%at"], b"", b"1: c=1\n2: a=1\n3: t=1\ntotal: 1\n", 0,
         ""),
        (["--scored", "--letters", "--by-score", s, "c%t"], b"",
         b"1: c=3\n2: a=1 o=1 u=1\n3: t=3\ntotal: 3\n", 0, ""),
        (["--fold-case", "--letters", caps, "c%t"], b"", b"1: c=3\n2: a=2 o=1\n3: t=3\ntotal: 3\n",
         0, ""),
        (["--letters", p], b"%at\n", b"1: c=1\n2: a=1\n3: t=1\ntotal: 1\n", 0, ""),

        # Lines left out: the word (before the separator in a scored list), byte for byte.
        (["--scored", "--exclude", ex, "--extended", s, "*"], b"", b"act\ncut\ncoat\nscat\n", 0,
         ""),
        (["--exclude", ex, "--extended", s, "*"], b"",
         b"act;+20\ncat;50\ncot;70\ncut;-5\ndog;30\ncoat;70\n", 0, ""),
        (["--scored", "--default-score", "0", "--exclude", ex, "--scores", "--extended", bad,
          "*"], b"", b"act\t-7\ncot;\t0\ngat\t-2147483648\ntag;2147483648\t0\ncut;x\t0\n"
         b"rock;n;roll\t0\n", 0, ""),
        (["--fold-case", "--exclude", ex, caps, "c%t"], b"", b"Cat\nCOT\n", 0, ""),
        (["--scored", "--letters", "--exclude", ex, s, "c%t"], b"",
         b"1: c=1\n2: u=1\n3: t=1\ntotal: 1\n", 0, ""),
        (["--scored", "--count", "--exclude", ex, s, "c%t", "*"], b"", b"c%t\t1\n*\t4\n", 0,
         ""),  # scat;10 is no word of the scored list
        (["--scored", "--exclude", crlf, s, "c%t"], b"", b"cat\ncut\n", 0, ""),
        (["--scored", "--exclude", no_lf, s, "c%t"], b"", b"cat\ncot\ncut\n", 0, ""),
        (["--exclude", p, p, "*"], b"", b"", 0, ""),
        (["--exclude", raw, raw, "caf%", "*"], b"", b"", 0, ""),
        (["--exclude", none, p, "cat"], b"", b"", 1,
         "lexfind: cannot read the --exclude file %s: no such file" % none),
        (["--exclude", folder, p, "cat"], b"", b"", 1,
         "lexfind: cannot read the --exclude file %s: is a directory" % folder),
        (["--exclude", none, none, "cat"], b"", b"", 1,
         "lexfind: cannot read the word list %s: no such file" % none),  # the list comes first

        # Words as they stand: bytes that are not UTF-8, and the pattern's bytes as given.
        ([raw, "caf", "caf%", "*"], b"", b"caf\xe9\ncaf\xe9\n", 0, ""),  # only a to z count
        (["--limit", "9", raw, "caf", "caf%"], b"", b"caf\xe9\n", 0, ""),
        (["--count", raw, b"caf\xe9", b"\xff"], b"", b"caf\xe9\t1\n\xff\t0\n", 0, ""),
        (["--count", raw], b"caf\xff\n%%%\n", b"caf\xff\t1\n%%%\t1\n", 0, ""),

        # Command lines refused: status 2, one line on standard error, nothing on standard output.
        ([], b"", b"", 2,
         "lexfind: needs a word list: --words FILE, or FILE before the patterns\n"),
        (["--count"], b"cat\n", b"", 2, "lexfind: needs a word list"),
        (["--min-score", "0"], b"", b"", 2, "lexfind: needs a word list"),
        (["--", "--"], b"", b"", 1, "lexfind: cannot read the word list --: no such file"),
        (["--bogus", p, "cat"], b"", b"", 2,
         "lexfind: unknown option --bogus (lexfind --help lists the options)\n"),
        (["--words", p, "--sample", "cat"], b"", b"", 2, "lexfind: unknown option --sample ("),
        (["--bogus=3", p], b"", b"", 2, "lexfind: unknown option --bogus ("),
        (["--=x", p], b"", b"", 2, "lexfind: unknown option -- ("),
        (["--Count", p], b"", b"", 2, "lexfind: unknown option --Count ("),
        (["--words"], b"", b"", 2, "lexfind: --words needs a value\n"),
        ([p, "cat", "--limit"], b"", b"", 2, "lexfind: --limit needs a value\n"),
        (["--count=1", p, "cat"], b"", b"", 2, "lexfind: --count takes no value\n"),
        (["--version=1"], b"", b"", 2, "lexfind: --version takes no value\n"),
        (["--limit", "x", p, "cat"], b"", b"", 2,
         "lexfind: --limit x: not a whole number, 0 or more"),
        (["--limit", "-1", p, "cat"], b"", b"", 2, "lexfind: --limit -1: "),
        (["--limit", "+1", p, "cat"], b"", b"", 2, "lexfind: --limit +1: "),
        (["--limit", "", p, "cat"], b"", b"", 2, "lexfind: --limit : "),
        (["--limit", " 1", p, "cat"], b"", b"", 2, "lexfind: --limit  1: "),
        (["--limit", "1_0", p, "cat"], b"", b"", 2, "lexfind: --limit 1_0: "),
        (["--limit", "\u0663", p, "cat"], b"", b"", 2, "lexfind: --limit \u0663: "),
        (["--limit", "18446744073709551616", p, "cat"], b"", b"", 2,
         "lexfind: --limit 18446744073709551616: "),
        (["--limit", "--count", p, "cat"], b"", b"", 2,
         "lexfind: --limit --count: not a whole number, 0 or more"),
        (["--scored", "--min-score", "2147483648", s, "cat"], b"", b"", 2,
         "lexfind: --min-score 2147483648: not a whole number from -2147483648 to 2147483647"),
        (["--scored", "--min-score", "-2147483649", s, "cat"], b"", b"", 2,
         "lexfind: --min-score -2147483649: "),
        (["--scored", "--min-score", "1.5", s, "cat"], b"", b"", 2, "lexfind: --min-score 1.5: "),
        (["--scored", "--min-score", "--5", s, "cat"], b"", b"", 2, "lexfind: --min-score --5: "),
        (["--scored", "--default-score", "+", s, "cat"], b"", b"", 2,
         "lexfind: --default-score +: not a whole number"),
        (["--scored", "--default-score", "-", s, "cat"], b"", b"", 2,
         "lexfind: --default-score -: "),
        (["--scored", "--default-score", "", s, "cat"], b"", b"", 2,
         "lexfind: --default-score : "),
        (["--scored", "--separator", "ab", s, "cat"], b"", b"", 2,
         "lexfind: --separator ab: not one byte (tab and space are spelt tab and space)"),
        (["--scored", "--separator", "", s, "cat"], b"", b"", 2, "lexfind: --separator : not one"),
        (["--scored", "--separator", "\u00e9", s, "cat"], b"", b"", 2, "not one byte"),
        (["--scored", "--separator", "x", s, "cat"], b"", b"", 2,
         "lexfind: --separator x: not a separator a scored list can take (bad argument)"),
        (["--scored", "--separator", "\n", s, "cat"], b"", b"", 2,
         "lexfind: --separator \n: not a separator a scored list can take (bad argument)"),
        (["--scored", "--separator", "\r", s, "cat"], b"", b"", 2, "(bad argument)"),
        (["--scored", "--separator", "x", none, "cat"], b"", b"", 2,
         "lexfind: --separator x: "),  # refused before the file is looked for
        (["--min-score", "0", p, "cat"], b"", b"", 2, "lexfind: --min-score needs --scored\n"),
        (["--by-score", p, "cat"], b"", b"", 2, "lexfind: --by-score needs --scored"),
        (["--scores", p, "cat"], b"", b"", 2, "lexfind: --scores needs --scored"),
        (["--separator", "tab", p, "cat"], b"", b"", 2, "lexfind: --separator needs --scored"),
        (["--default-score", "0", p, "cat"], b"", b"", 2,
         "lexfind: --default-score needs --scored"),
        (["--scores", "--separator", "x", p, "cat"], b"", b"", 2,
         "lexfind: --separator needs --scored"),
        (["--letters", "--count", p, "cat"], b"", b"", 2,
         "lexfind: --letters and --count exclude each other"),
        (["--scored", "--letters", "--scores", s, "cat"], b"", b"", 2,
         "lexfind: --letters and --scores exclude each other"),
        (["--scored", "--count", "--scores", s, "cat"], b"", b"", 2,
         "lexfind: --count and --scores exclude each other"),
        (["--bogus", "--limit", "x"], b"", b"", 2, "lexfind: unknown option --bogus ("),
        (["--limit", "x", "--bogus"], b"", b"", 2, "lexfind: --limit x: "),  # the first one told
        (["--version", "--bogus"], b"", b"", 2, "lexfind: unknown option --bogus ("),

        # --help wherever it stands, whatever else the line holds (the usage is the native
        # host's: HelpTest reads it); --version loads nothing.
        (["--help"], b"", None, 0, ""),
        (["-h"], b"", None, 0, ""),
        (["--words", p, "--bogus", "--help"], b"", None, 0, ""),
        (["--limit", "x", "-h", "--count=1"], b"", None, 0, ""),
        (["--version", "--help"], b"", None, 0, ""),
        ([none, "cat", "-h"], b"", None, 0, ""),
        (["--limit", "--help"], b"", b"", 2, "lexfind: --limit --help: "),  # a value, not --help
        (["--help=1"], b"", b"", 2, "lexfind: --help takes no value"),
        (["--version"], b"", "lexfind %s\n" % lexfind.__version__, 0, ""),
        (["--version", "--words", none, "cat"], b"", "lexfind %s\n" % lexfind.__version__, 0, ""),
    ]


def words_rows(w, tmp):
    """The rows on Debian's wamerican (w): the native host's output, which must not be empty
    where the status is 0 (tmp/exclude.txt holds cat, café and Zürich)."""
    exclude = os.path.join(tmp, "exclude.txt")
    patterns = ["c%t", "qu*", "*ing", "*an*", "%%%%%", "caf%", "*", ""]
    return [
        ([w] + patterns, b"", None, 0, ""),
        (["--words", w, "caf%"], b"", None, 0, ""),
        (["--count", w] + patterns, b"", None, 0, ""),
        ([w], "\n".join(patterns).encode() + b"\n", None, 0, ""),
        (["--count", w], b"c%t\r\nz\xc3\xbcr%%%\n\n*", None, 0, ""),
        (["--extended", w, "c*t", "[bc]a[^t]", "@@@", "#*ing", "?u?"], b"", None, 0, ""),
        (["--extended", "--count", w, "*", "c*t*s", "*q*"], b"", None, 0, ""),
        (["--fold-case", w, "z%rich", "amer%%%", "*ism"], b"", None, 0, ""),
        (["--fold-case", "--extended", "--limit", "25", w, "a*"], b"", None, 0, ""),
        (["--limit", "10", w, "*ing", "*an*"], b"", None, 0, ""),
        (["--letters", w, "c%t", "%%%%%", "q%%%"], b"", None, 0, ""),
        (["--letters", "--extended", "--fold-case", w, "[a-e]#@#"], b"", None, 0, ""),
        (["--exclude", exclude, w, "c%t", "caf%", "z%rich", "*"], b"", None, 0, ""),
        (["--exclude", exclude, "--fold-case", "--count", w, "c%t", "z%rich"], b"", None, 0, ""),
        (["--scored", "--default-score", "7", "--scores", "--limit", "5", w, "*ing"], b"", None,
         0, ""),
        (["--scored", "--default-score", "7", "--min-score", "8", "--count", w, "*"], b"", None,
         0, ""),
        (["--scored", w, "cat"], b"", b"", 1,
         "lexfind: cannot read the word list %s: line 1: " % w),
        (["--extended", w, "caf\u00e9", "c%t"], b"", None, 1,
         "lexfind: caf\u00e9: byte offset 3: "),
    ]


def fixture(name):
    """The path of tests/cli_fixtures/NAME; an error, not a skip, where the folder is missing."""
    path = os.path.join(FIXTURES, name)
    if not os.path.isfile(path):
        raise AssertionError("no %s in %s: LEXFIND_FIXTURES names tests/cli_fixtures"
                             % (name, FIXTURES))
    return path


def _bytes(value):
    return value if isinstance(value, bytes) else os.fsencode(value)


def run(command, stdin, env=None):
    """(standard output, standard error, exit status) of `command` given `stdin`."""
    child = subprocess.run(command, input=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           env=env)
    return child.stdout, child.stderr, child.returncode


def python_host(extra_env):
    """The command and the environment that run the Python host, as a user runs it."""
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(p for p in sys.path if p), **extra_env)
    return [sys.executable, "-B", "-m", "lexfind"], env


class CommandLineTest(unittest.TestCase):
    """Every row, through each backend, and against the native host where it is named."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        tmp = cls.tmp = cls.folder.name
        os.mkdir(os.path.join(tmp, "folder"))
        for name, data in (("crlf.txt", b"cot\r\n"), ("no-newline.txt", b"cot"),
                           ("raw.txt", b"caf\xe9\n\xff\n"),
                           ("exclude.txt", "cat\ncaf\u00e9\nZ\u00fcrich\n".encode())):
            with open(os.path.join(tmp, name), "wb") as f:
                f.write(data)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def check_rows(self, rows):
        for arguments, stdin, stdout, status, fragment in rows:
            arguments = [_bytes(argument) for argument in arguments]
            stdout = None if stdout is None else _bytes(stdout)
            fragment = _bytes(fragment)
            native = None
            if CLI:
                native = run([CLI] + arguments, stdin)
                with self.subTest(arguments=arguments, stdin=stdin, host="native"):
                    self.assertEqual(native[2], status, native[1])
                    self.assertTrue(status != 0 or stdout is not None or native[0], "no output")
                if stdout is None:
                    stdout = native[0]
            elif stdout is None:
                continue  # only the native host knows this output
            for backend, extra in BACKENDS:
                command, env = python_host(extra)
                out, err, code = run(command + arguments, stdin, env)
                with self.subTest(arguments=arguments, stdin=stdin, backend=backend):
                    self.assertEqual(code, status, err)
                    self.assertEqual(out, stdout)
                    if fragment:
                        self.assertIn(fragment, err)
                    else:
                        self.assertEqual(err, b"")
                    # Each message one line, "lexfind: ..."; a refusal is one message, whose
                    # argument may hold an LF of its own.
                    if status == 2:
                        self.assertTrue(err.startswith(b"lexfind: "), err)
                        self.assertTrue(err.endswith(b"\n"), err)
                        self.assertEqual(err.count(b"\n"),
                                         1 + max(a.count(b"\n") for a in arguments + [b""]), err)
                    else:
                        for line in err.split(b"\n")[:-1]:
                            self.assertTrue(line.startswith(b"lexfind: "), err)
                        self.assertTrue(err.endswith(b"\n") or not err, err)
                    if native is not None:
                        self.assertEqual(out, native[0])
                        self.assertEqual(MILLISECONDS.sub(b" in MS ms", err),
                                         MILLISECONDS.sub(b" in MS ms", native[1]))

    def test_small_lists(self):
        self.check_rows(fixture_rows(fixture, self.tmp))

    def test_wamerican(self):
        if not os.path.isfile(WORDS):
            self.skipTest("no word list at " + WORDS)
        if not CLI:
            self.skipTest("LEXFIND_CLI names no native host to compare with")
        self.check_rows(words_rows(WORDS, self.tmp))

    def test_help(self):
        # The usage on standard output, status 0, every option told, whatever the line holds.
        path = fixture("plain.txt")
        for backend, extra in BACKENDS:
            command, env = python_host(extra)
            for arguments in (["--help"], ["-h"], [path, "--bogus", "--limit", "x", "--help"]):
                out, err, code = run(command + arguments, b"", env)
                with self.subTest(arguments=arguments, backend=backend):
                    self.assertEqual((err, code), (b"", 0))
                    self.assertTrue(out.startswith(
                        b"usage: lexfind [OPTION...] --words FILE [PATTERN...]\n"
                        b"       lexfind [OPTION...] FILE [PATTERN...]\n"
                        b"       lexfind --help | --version\n"), out)
                    for option in (b"--words FILE", b"--count", b"--time", b"--scored",
                                   b"--separator C", b"--default-score N", b"--fold-case",
                                   b"--extended", b"--min-score N", b"--by-score", b"--limit K",
                                   b"--exclude FILE", b"--scores", b"--letters", b"--help, -h",
                                   b"--version", b"--  "):
                        self.assertIn(b"\n  " + option, out)
                    self.assertIn(b"docs/command-line.md", out)

    def test_a_library_that_cannot_be_loaded(self):
        # Told in one line, status 1; --version loads nothing. Only an installed package can say
        # so: from the source tree it takes its version from the library, on import.
        if importlib.util.find_spec("lexfind._version") is None:
            self.skipTest("the package is not installed")
        path = fixture("plain.txt")
        missing = os.path.join(self.tmp, "none.so")
        libraries = [(missing, b"lexfind: cannot load " + os.fsencode(missing))]
        if CLI and os.path.isfile(os.path.join(os.path.dirname(CLI), "liblexfind.so")):
            other = os.path.join(os.path.dirname(CLI), "liblexfind.so")  # the four exports only
            libraries.append((other, b"lexfind: " + os.fsencode(other)
                              + b" is not the lexfind_api library"))
        for library, message in libraries:
            for backend, extra in BACKENDS:
                command, env = python_host(dict(extra, LEXFIND_API_LIBRARY=library))
                with self.subTest(library=library, backend=backend):
                    out, err, code = run(command + [path, "cat"], b"", env)
                    self.assertEqual((out, code), (b"", 1))
                    self.assertTrue(err.startswith(message), err)
                    self.assertEqual(err.count(b"\n"), 1, err)
                    self.assertEqual(run(command + ["--version"], b"", env),
                                     (b"lexfind %s\n" % lexfind.__version__.encode(), b"", 0))

    def test_time_gives_milliseconds(self):
        # "lexfind: loaded FILE in MS ms", then one line a pattern, MS a decimal number.
        path = fixture("plain.txt")
        for backend, extra in BACKENDS:
            command, env = python_host(extra)
            out, err, code = run(command + ["--time", path, "c%t"], b"", env)
            with self.subTest(backend=backend):
                self.assertEqual((out, code), (b"cat\n", 0))
                lines = err.decode().splitlines()
                self.assertEqual(len(lines), 2, lines)
                self.assertRegex(lines[0], r"^lexfind: loaded %s in [0-9.e+-]+ ms$"
                                 % re.escape(path))
                self.assertRegex(lines[1], r"^lexfind: c%t: 1 results in [0-9.e+-]+ ms$")
                for line in lines:
                    float(line.split(" in ")[-1][:-len(" ms")])


class StandardInputTest(unittest.TestCase):
    """The patterns of standard input run as each line comes, and an early reader's end."""

    def test_each_answer_before_the_next_pattern(self):
        # A program that writes a pattern and waits for its words before it writes the next.
        path = fixture("plain.txt")
        for backend, extra in BACKENDS:
            command, env = python_host(extra)
            for options in ([], ["--extended"], ["--count"]):
                child = subprocess.Popen(command + options + [path], stdin=subprocess.PIPE,
                                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
                try:
                    for pattern, expected in ((b"c%t", b"cat\n"), (b"%at", b"cat\n"),
                                              (b"c%%t", b"cart\n")):
                        if options == ["--count"]:
                            expected = pattern + b"\t1\n"
                        child.stdin.write(pattern + b"\n")
                        child.stdin.flush()
                        got = b""
                        while len(got) < len(expected):
                            ready, _, _ = select.select([child.stdout], [], [], 30)
                            self.assertTrue(ready, "no answer to %r (%s)" % (pattern, backend))
                            piece = os.read(child.stdout.fileno(), 4096)
                            self.assertTrue(piece, "the host ended")
                            got += piece
                        self.assertEqual(got, expected, (backend, options))
                    child.stdin.close()
                    self.assertEqual(child.wait(30), 0)
                    self.assertEqual(child.stderr.read(), b"")
                finally:
                    if child.poll() is None:
                        child.kill()
                        child.wait()
                    child.stdout.close()
                    child.stderr.close()

    def test_a_reader_that_stops_early(self):
        # As the native host: SIGPIPE ends it, and nothing is said of it.
        if not os.path.isfile(WORDS):
            self.skipTest("no word list at " + WORDS)
        hosts = [(backend,) + python_host(extra) for backend, extra in BACKENDS]
        if CLI:
            hosts.append(("native", [CLI], None))
        for name, command, env in hosts:
            child = subprocess.Popen(command + [WORDS, "*", "*", "*"], stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, env=env)
            with self.subTest(host=name):
                self.assertTrue(child.stdout.readline())
                child.stdout.close()
                self.assertEqual(child.wait(60), -signal.SIGPIPE)
                self.assertEqual(child.stderr.read(), b"")
            child.stderr.close()


class WordsWholeTest(unittest.TestCase):
    """A word that holds a NUL byte is printed whole: the native host's plain search alone, which
    prints what lx_get_result hands over, stops at the NUL."""

    def test_nul_in_a_word(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "nul.txt")
            with open(path, "wb") as f:
                f.write(b"ca\0t\ncat\n")
            for arguments in ([path, "cat"], ["--limit", "5", path, "cat"]):
                for backend, extra in BACKENDS:
                    command, env = python_host(extra)
                    with self.subTest(arguments=arguments, backend=backend):
                        self.assertEqual(run(command + arguments, b"", env),
                                         (b"ca\0t\ncat\n", b"", 0))
            if CLI:
                self.assertEqual(run([CLI, "--limit", "5", path, "cat"], b""),
                                 (b"ca\0t\ncat\n", b"", 0))


if __name__ == "__main__":
    unittest.main()
