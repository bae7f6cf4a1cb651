"""python3 -m lexfind: lexfind's command line, as docs/command-line.md describes it.

    python3 -m lexfind [OPTION...] --words FILE [PATTERN...]
    python3 -m lexfind [OPTION...] FILE [PATTERN...]
    python3 -m lexfind --help | --version

It takes the native host's arguments (cli/lexfind_cli.cpp) and prints the same bytes for them;
the package's first form, python3 -m lexfind [--count] WORDS [PATTERN...], is one of them. Every
search is a call of lexfind.WordList: without options but --words, --count and --time, its find
and count (lexfind_find, lexfind_count); with any other, the same calls given the options, which
reach the library's query. The host matches nothing itself. The reasons it tells are the library's
own lexfind_status_text.
"""
import io
import os
import sys
import time

import lexfind
from lexfind import _native

USAGE = (
    b"usage: lexfind [OPTION...] --words FILE [PATTERN...]\n"
    b"       lexfind [OPTION...] FILE [PATTERN...]\n"
    b"       lexfind --help | --version\n"
    b"Prints the words of the list FILE that each PATTERN lists, one a line, in the library's\n"
    b"order. With no PATTERN, reads the patterns from standard input, one a line. Patterns such\n"
    b"as c%t, ca*, *ing, *an*; include/lexfind_api.h tells both syntaxes and the orders.\n"
    b"\n"
    b"  --words FILE        the word list (else the first argument that is not an option)\n"
    b"  --count             print each pattern, a tab and how many words it lists, instead\n"
    b"  --time              print the load and search times on standard error\n"
    b"  --scored            the list's lines are word;score (a line with no score fails the\n"
    b"                      load, naming the line, unless --default-score is given)\n"
    b"  --separator C       the byte between word and score instead of ';' (with --scored);\n"
    b"                      tab and space are spelt tab and space\n"
    b"  --default-score N   the score of a line that has none (with --scored)\n"
    b"  --fold-case         the list's A to Z are the letters a to z, and the patterns' too\n"
    b"  --extended          the richer syntax: ? . [a-e] [^abc] @ (vowel) # (consonant), and\n"
    b"                      * anywhere; the pattern matches a word's letters whole\n"
    b"  --min-score N       leave out the words whose score is below N (with --scored)\n"
    b"  --by-score          highest score first, ties in the pattern's order (with --scored)\n"
    b"  --limit K           only the first K words of the order\n"
    b"  --exclude FILE      leave out the list's lines whose word is a line of FILE\n"
    b"  --scores            print each word, a tab and its score (with --scored)\n"
    b"  --letters           for a pattern without *, print for each position N a line\n"
    b"                      \"N: a=COUNT ...\" (the letters the words listed have there), then\n"
    b"                      \"total: COUNT\"\n"
    b"  --help, -h          print this and stop\n"
    b"  --version           print the version and stop\n"
    b"  --                  every argument after it is the list or a pattern\n"
    b"Exit status: 0 when every pattern was answered; 1 when the list or the --exclude file\n"
    b"could not be read, a library could not be loaded, or a pattern was refused or its search\n"
    b"failed; 2 for a command line it cannot take. docs/command-line.md tells it all.\n"
)

# The options that take no value, and the attribute of Options each one sets.
FLAGS = {b"--count": "count", b"--time": "time", b"--help": "help", b"--version": "version",
         b"--scored": "scored", b"--fold-case": "fold_case", b"--extended": "extended",
         b"--by-score": "by_score", b"--scores": "scores", b"--letters": "letters"}
# The options that take one, and the attribute that holds it (None when it is not given).
VALUES = {b"--words": "words", b"--separator": "separator", b"--default-score": "default_score",
          b"--min-score": "min_score", b"--limit": "limit", b"--exclude": "exclude"}
# What the options that need --scored hold when they are not given, in the order they are told.
NEED_SCORED = ((b"--separator", "separator", None), (b"--default-score", "default_score", None),
               (b"--min-score", "min_score", None), (b"--by-score", "by_score", False),
               (b"--scores", "scores", False))
DIGITS = b"0123456789"
SIZE_MAX = 2 * sys.maxsize + 1  # a size_t's largest value, what a limit may be
SCORE_RANGE = b"not a whole number from -2147483648 to 2147483647"
CHUNK = 1 << 16  # standard output is written in pieces of about this size


class Options:
    """The command line, read. Each option's attribute is False, or None for one that takes a
    value, when it is not given; `separator` is the byte's number and `separator_text` the value
    as given; `patterns` the free arguments that are no list."""

    def __init__(self):
        for name in FLAGS.values():
            setattr(self, name, False)
        for name in VALUES.values():
            setattr(self, name, None)
        self.separator_text = None
        self.patterns = []

    def needs_query(self):
        """Whether any option from --scored to --letters is given: the search then goes through
        the library's query, else through its plain find and count."""
        return bool(self.scored or self.separator is not None or self.default_score is not None
                    or self.fold_case or self.extended or self.min_score is not None
                    or self.by_score or self.limit is not None or self.exclude is not None
                    or self.scores or self.letters)


def digits(text, most):
    """The number that `text` (bytes) writes in the digits 0 to 9 and nothing else, if it is at
    most `most`; else None."""
    if not text or text.strip(DIGITS):
        return None
    value = int(text)
    return value if value <= most else None


def score(text):
    """A score written as a scored list's lines write one: "-", "+" or neither, then the digits 0
    to 9 and nothing else, within 32 bits; else None."""
    negative = text[:1] == b"-"
    if negative or text[:1] == b"+":
        text = text[1:]
    magnitude = digits(text, 2147483648 if negative else 2147483647)
    if magnitude is None:
        return None
    return -magnitude if negative else magnitude


def parse(arguments):
    """The command line (a list of bytes, without the program's name): (Options, the first fault
    as one line without the program's name, or None). Reading goes on after a fault, so that
    --help counts wherever it stands."""
    options = Options()
    faults = []
    fault = faults.append
    free = []
    at = 0
    while at < len(arguments):
        argument = arguments[at]
        at += 1
        if argument == b"--":
            free.extend(arguments[at:])
            break
        if not argument.startswith(b"--"):
            if argument == b"-h":
                options.help = True
            else:
                free.append(argument)
            continue
        name, equals, given = argument.partition(b"=")
        if name in FLAGS:
            if equals:
                fault(name + b" takes no value")
            else:
                setattr(options, FLAGS[name], True)
            continue
        if name not in VALUES:
            fault(b"unknown option " + name + b" (lexfind --help lists the options)")
            continue
        if not equals:
            if at == len(arguments):
                fault(name + b" needs a value")
                continue
            given = arguments[at]
            at += 1
        if name == b"--separator":
            options.separator_text = given
            if given == b"tab":
                options.separator = 9
            elif given == b"space":
                options.separator = 32
            elif len(given) == 1:
                options.separator = given[0]
            else:
                fault(b"--separator " + given
                      + b": not one byte (tab and space are spelt tab and space)")
        elif name in (b"--default-score", b"--min-score"):
            setattr(options, VALUES[name], score(given))
            if getattr(options, VALUES[name]) is None:
                fault(name + b" " + given + b": " + SCORE_RANGE)
        elif name == b"--limit":
            options.limit = digits(given, SIZE_MAX)
            if options.limit is None:
                fault(b"--limit " + given + b": not a whole number, 0 or more")
        else:
            setattr(options, VALUES[name], given)
    if faults or options.help or options.version:
        return options, faults[0] if faults else None

    # The list: --words, else the first free argument; the patterns are the others.
    if options.words is None:
        if not free:
            return options, b"needs a word list: --words FILE, or FILE before the patterns"
        options.words = free.pop(0)
    options.patterns = free
    for name, attribute, absent in NEED_SCORED:
        if getattr(options, attribute) != absent and not options.scored:
            return options, name + b" needs --scored"
    if options.letters and options.count:
        return options, b"--letters and --count exclude each other"
    if options.letters and options.scores:
        return options, b"--letters and --scores exclude each other"
    if options.count and options.scores:
        return options, b"--count and --scores exclude each other"
    return options, None


class Host:
    """Standard output and standard error, written as bytes: the output gathered and written in
    pieces, and before each message and each read of standard input, so that the two keep their
    order and a program that writes a pattern and waits gets its answer."""

    def __init__(self, stdin, stdout, stderr):
        self.stdin = stdin
        self.stdout = stdout
        self.stderr = stderr
        self.pending = []
        self.size = 0

    def write(self, data):
        self.pending.append(data)
        self.size += len(data)
        if self.size >= CHUNK:
            self.flush()

    def flush(self):
        if self.pending:
            _write(self.stdout, b"".join(self.pending))
            self.pending = []
            self.size = 0
        _flush(self.stdout)

    def tell(self, *parts):
        """One line on standard error: "lexfind: " and `parts` (bytes)."""
        self.flush()
        _write(self.stderr, b"lexfind: " + b"".join(parts) + b"\n")
        _flush(self.stderr)

    def lines(self):
        """The lines of standard input, each as it is read: the bytes before each LF, and the
        bytes after the last LF when there are any."""
        stream = self.stdin
        if stream is None:  # no standard input at all: no patterns
            return
        stream = getattr(stream, "buffer", stream)
        read = getattr(stream, "read1", stream.read)
        rest = []  # the pieces of a line whose LF is still to come
        while True:
            self.flush()
            chunk = read(CHUNK)
            if not chunk:
                break
            lines = chunk.split(b"\n")
            if len(lines) == 1:
                rest.append(chunk)
                continue
            rest.append(lines[0])
            lines[0] = b"".join(rest)
            rest = [lines.pop()]
            for line in lines:
                yield line
        if any(rest):
            yield b"".join(rest)


def _write(stream, data):
    """Writes bytes on a stream: a text stream's binary buffer, else (a stream that stands in for
    sys.stdout or sys.stderr) the stream itself, binary or text."""
    binary = getattr(stream, "buffer", None)
    if binary is not None:
        binary.write(data)
    elif isinstance(stream, io.TextIOBase):
        stream.write(data.decode(_native.ENCODING, _native.ERRORS))
    else:
        stream.write(data)


def _flush(stream):
    binary = getattr(stream, "buffer", None)
    (binary if binary is not None else stream).flush()


def _milliseconds(since):
    """The time since `since` (time.perf_counter), in milliseconds, as %g prints them."""
    return b"%g" % ((time.perf_counter() - since) * 1000.0)


def _pattern_reason(library, error):
    """The library's words (lexfind_status_text) for the status of a pattern the syntax refused:
    the one of them that the ValueError's message begins with."""
    message = str(error)
    for status in sorted(_native.PATTERN_ERRORS):
        text = library.status_text(status)
        if message.startswith("lexfind: %s, at " % text.decode("ascii", "replace")):
            return text
    return message.encode(_native.ENCODING, _native.ERRORS)  # a status this host does not know


def _load_reason(library, error):
    """The library's words for a list that could not be read (OSError, MemoryError)."""
    if isinstance(error, MemoryError):
        return library.status_text(_native.ERROR_MEMORY)
    return os.fsencode(error.strerror)


def run(options, host):
    """Runs a command line that parse() took; the exit status."""
    try:
        library = _native.library()
    except OSError as error:  # the library is missing, or lacks a function
        text = str(error)
        if text.startswith("lexfind: "):
            host.tell(os.fsencode(text[len("lexfind: "):]))
        else:
            host.tell(b"cannot load ", os.fsencode(text))
        return 1

    query = options.needs_query()
    started = time.perf_counter()
    try:
        if query:
            keywords = {"fold_case": options.fold_case}
            if options.scored:
                keywords["scored"] = True
                if options.separator is not None:
                    keywords["separator"] = options.separator
                if options.default_score is not None:
                    keywords["default_score"] = options.default_score
            words = lexfind.WordList(options.words, **keywords)
        else:
            words = lexfind.WordList(options.words)
    except ValueError as error:
        if getattr(error, "lineno", None) is None:
            if options.separator_text is None:
                raise
            # The other options are ones a list takes: the separator is what is refused, by the
            # package before the library, under the library's rule (no file is looked for).
            host.tell(b"--separator ", options.separator_text,
                      b": not a separator a scored list can take (",
                      library.status_text(_native.ERROR_ARGUMENT), b")")
            return 2
        host.tell(b"cannot read the word list ", options.words, b": line %d: " % error.lineno,
                  library.status_text(_native.ERROR_SCORE))
        return 1
    except (OSError, MemoryError) as error:
        host.tell(b"cannot read the word list ", options.words, b": ",
                  _load_reason(library, error))
        return 1
    if options.time:
        host.tell(b"loaded ", options.words, b" in ", _milliseconds(started), b" ms")

    with words:
        search = {}
        if options.extended:
            search["extended"] = True
        if options.min_score is not None:
            search["min_score"] = options.min_score
        if options.by_score:
            search["by_score"] = True
        if options.limit is not None:
            search["limit"] = options.limit
        if options.exclude is not None:
            lines = excluded_lines(options, words, library, host)
            if lines is None:
                return 1
            search["exclude"] = lines
        if options.patterns:
            patterns = options.patterns
        else:
            patterns = host.lines()
        answered = True
        for pattern in patterns:
            answered = run_pattern(options, query, words, search, pattern, library,
                                   host) and answered
    host.flush()
    return 0 if answered else 1


def excluded_lines(options, words, library, host):
    """The lines of `words` whose word is, byte for byte, a line of the --exclude file, read as a
    plain word list is: a lexfind.Lines; None when the file cannot be read (told)."""
    try:
        left_out = lexfind.WordList(options.exclude)
    except (OSError, MemoryError) as error:
        host.tell(b"cannot read the --exclude file ", options.exclude, b": ",
                  _load_reason(library, error))
        return None
    # Iterating gives each line's word as str, decoded as find decodes it: one str for one
    # sequence of bytes, so that equal str are equal bytes.
    with left_out:
        banned = set(left_out)
    if not banned:
        return lexfind.Lines()
    return lexfind.Lines(line for line, word in enumerate(words) if word in banned)


def run_pattern(options, query, words, search, pattern, library, host):
    """One pattern's output, or its failure told; whether it was answered. `query`: whether
    the search goes through the library's query (Options.needs_query)."""
    given = pattern
    if not query:
        # The plain search takes a pattern as a C string, up to a NUL, as lx_find does.
        pattern = pattern.split(b"\0", 1)[0]
    started = time.perf_counter()
    try:
        if options.letters:
            fit = words.letters(pattern, **search)
            found = fit.total
            out = []
            for position, counts in enumerate(fit.counts, 1):
                out.append(b"%d:" % position)
                for letter, count in enumerate(counts):
                    if count:
                        out.append(b" %c=%d" % (97 + letter, count))
                out.append(b"\n")
            out.append(b"total: %d\n" % found)
            out = b"".join(out)
        elif options.count:
            found = words.count(pattern, **search)
            out = given + b"\t%d\n" % found
        elif options.scores:
            pairs = words.find_scored(pattern, **search)
            found = len(pairs)
            out = b"".join([word + b"\t%d\n" % value for word, value in pairs])
        else:
            listed = words.find(pattern, **search)
            found = len(listed)
            out = b"\n".join(listed) + b"\n" if listed else b""
    except ValueError as error:
        if getattr(error, "pos", None) is None:
            raise
        host.tell(given, b": byte offset %d: " % error.pos, _pattern_reason(library, error))
        return False
    except MemoryError:
        host.tell(given, b": ", library.status_text(_native.ERROR_MEMORY))
        return False
    if options.time:
        host.tell(given, b": %d results in " % found, _milliseconds(started), b" ms")
    host.write(out)
    return True


def main(argv=None):
    """Runs the command line `argv` (the program's name first; sys.argv when None) on sys.stdin,
    sys.stdout and sys.stderr; the exit status."""
    argv = sys.argv if argv is None else argv
    host = Host(sys.stdin, sys.stdout, sys.stderr)
    # Bytes, as the native host has them: os.fsencode gives back the command line's own bytes.
    options, error = parse([os.fsencode(argument) for argument in argv[1:]])
    if options.help:
        host.write(USAGE)
        host.flush()
        return 0
    if error is not None:
        host.tell(error)
        return 2
    if options.version:
        host.write(b"lexfind " + lexfind.__version__.encode("ascii") + b"\n")
        host.flush()
        return 0
    return run(options, host)


def program():
    """python3 -m lexfind: main() on the process's command line, which ends with its status."""
    import signal
    # As a native program: a reader that stops early (| head) ends it, quietly, and so does ^C.
    for name in ("SIGPIPE", "SIGINT"):
        if hasattr(signal, name):
            signal.signal(getattr(signal, name), signal.SIG_DFL)
    try:
        status = main()
    except BrokenPipeError:  # where there is no SIGPIPE: the rest goes nowhere
        devnull = os.open(os.devnull, os.O_WRONLY)
        os.dup2(devnull, sys.stdout.fileno())
        status = 1
    sys.exit(status)


if __name__ == "__main__":
    program()
