"""bench/python_bench.py: the Python package against the C host of the same library and against a
pure-Python crossword index, on one word list. scripts/bench-python runs it and writes the
section "Python" of docs/benchmarks.md.

    python_bench.py measure WORDS PATTERNS WORKLOAD --c-host HOST LIBRARY [--reps N]
            [--package-only]
        (run with the package importable): JSON on standard output, one object:
          path     how the package calls the library: "module" (lexfind._speedups) or "ctypes"
          load     WordList(WORDS) and CrosswordPeer(bytes of WORDS), medians of 3
          patterns each line of PATTERNS (the C host's bench patterns), and
          workload each line of WORKLOAD (the crossword workload), each with the medians of N
                   runs, in microseconds, of
                     find_str    WordList.find(pattern as str)
                     find_bytes  WordList.find(pattern as bytes)
                     count       WordList.count(pattern as str)
                     list        a copy of the list find gave (list(found)): taking a reference
                                 to each of its words, what a list of words already made costs
                     c_find_read_us, c_count_us  the C host's figures (HOST, bench/api_host_bench
                                 --serve, on LIBRARY, liblexfind_api.so), timed right before and
                                 right after the package's, the faster of the two
                   and, for the workload only (not with --package-only),
                     peer        CrosswordPeer.find (lexfind's order)
                     peer_unordered  CrosswordPeer.find_unordered
                   taking turns run by run, the package's finds and copy with each other, its
                   counts in a series of their own, the peer's with each other; a run times a
                   batch of calls and gives the time a call.
          Every workload pattern's words are checked against the peer's, in order.
    python_bench.py report --python PY_JSON... [--python-ctypes PY_JSON...] --words NAME
            --docs FILE --command TEXT --machine TEXT --commit TEXT [--notes TEXT]
        The section "Python" of FILE (docs/benchmarks.md), put in place of the one there or after
        the others: the C host's figures against the package's through the compiled module
        (--python), and through ctypes (--python-ctypes, measured with --package-only), and the
        targets. Each figure is the least of the runs given, the C host's as the package's and
        the peer's.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import time
from itertools import repeat

MICRO = 1e6


# The least time a batch of calls takes: reading the clock and looping cost a tenth of a
# microsecond here, as much as the shortest searches.
MIN_BATCH_US = 20


def batch_size(function, argument):
    """How many calls of function(argument) make a batch, from one call timed after one not
    timed: as bench/api_host_bench.cpp sizes its own."""
    clock = time.perf_counter
    function(argument)
    start = clock()
    function(argument)
    once = (clock() - start) * MICRO
    return 1 if once >= MIN_BATCH_US else int(MIN_BATCH_US / max(once, 0.01)) + 1


def median_runs(contenders, reps):
    """{name: median microseconds a call} of `reps` runs of each (function, argument), taking
    turns run by run, as the C host times its own. A run times a batch of calls, as many as take
    MIN_BATCH_US, and gives the time a call, as the C host does; what the calls return is let go
    after the clock is read (the C host frees nothing between its searches either)."""
    times = {name: [] for name in contenders}
    batches = {name: batch_size(*run) for name, run in contenders.items()}
    clock = time.perf_counter
    for _ in range(reps):
        for name, (function, argument) in contenders.items():
            calls = repeat(argument, batches[name])
            start = clock()
            results = list(map(function, calls))
            times[name].append((clock() - start) * MICRO / len(results))
            del results
    return {name: statistics.median(values) for name, values in times.items()}


def measure(args):
    import lexfind
    from crossword_peer import CrosswordPeer

    with open(args.words, "rb") as f:
        data = f.read()
    patterns = read_lines(args.patterns)
    workload = read_lines(args.workload)
    loads = {"lexfind": (lambda path: lexfind.WordList(path).close(), args.words)}
    if not args.package_only:
        loads["peer"] = (CrosswordPeer, data)
    load = median_runs(loads, 3)
    words = lexfind.WordList(args.words)
    peer = None if args.package_only else CrosswordPeer(data)
    path = "ctypes" if lexfind._native.speedups is None else "module"
    out = {"python": sys.version.split()[0], "path": path, "load": load, "patterns": [],
           "workload": []}
    print("   the package through " + path, file=sys.stderr)

    c_host = subprocess.Popen(args.c_host + [args.words, "--serve", "--reps", str(args.reps)],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE)

    def c_times(pattern):
        """The C host's figures for `pattern`, timed now."""
        c_host.stdin.write(pattern.encode() + b"\n")
        c_host.stdin.flush()
        return json.loads(c_host.stdout.readline())

    def row(pattern, with_peer):
        encoded = pattern.encode()
        # The C host right before and right after the package, each figure the faster of the two:
        # the machine's speed wanders over minutes, and the two are timed within seconds.
        c_before = c_times(pattern)
        # The package's runs take turns with each other, and the peer's with each other: the
        # peer's sets, taking turns with the library, would push its index out of the caches.
        result = median_runs({
            "find_str": (words.find, pattern),
            "find_bytes": (words.find, encoded),
            "list": (list, words.find(pattern)),
        }, args.reps)
        # The counts in a series of their own, as the C host times its own: right after a find
        # that lists a quarter of a million words, the index is out of the caches.
        result.update(median_runs({"count": (words.count, pattern)}, args.reps))
        if with_peer:
            result.update(median_runs({
                "peer": (peer.find, pattern),
                "peer_unordered": (peer.find_unordered, pattern),
            }, args.reps))
        c_after = c_times(pattern)
        for key in ("find_read_us", "count_us"):
            result["c_" + key] = min(c_before[key], c_after[key])
        found = words.find(pattern)
        result["pattern"] = pattern
        result["results"] = len(found)
        if with_peer and peer.find(pattern) != found:
            raise SystemExit("python_bench: the peer and lexfind differ on " + pattern)
        return result

    for pattern in patterns:
        out["patterns"].append(row(pattern, False))
        print("   %-10s %8d words  find %10.2f us" % (pattern, out["patterns"][-1]["results"],
                                                     out["patterns"][-1]["find_str"]),
              file=sys.stderr)
    for pattern in workload:
        out["workload"].append(row(pattern, peer is not None))
    c_host.stdin.close()
    c_host.wait()
    json.dump(out, sys.stdout)
    print()


def read_lines(path):
    with open(path, encoding="utf-8") as f:
        return f.read().split("\n")[:-1]


def c_figures(*measures):
    """{pattern: {"find_read_us", "count_us"}}: the C host's figures that the measures took beside
    their own, each the least of theirs."""
    rows = {}
    for py in measures:
        for r in py["patterns"] + py["workload"]:
            known = rows.setdefault(r["pattern"], {"find_read_us": r["c_find_read_us"],
                                                   "count_us": r["c_count_us"]})
            known["find_read_us"] = min(known["find_read_us"], r["c_find_read_us"])
            known["count_us"] = min(known["count_us"], r["c_count_us"])
    return rows


def us(value):
    if value >= 1000:
        return "{:,.0f}".format(value)
    return "%.2f" % value if value < 10 else "%.1f" % value


def ratio(a, b):
    return "%.2f" % (a / b) if b > 0 else "n/a"


def targets(py, c_of):
    """The figures of one way of the package (a measure's JSON) against each target: a list of
    (figure, met)."""
    sums_find = sum(r["find_str"] for r in py["patterns"])
    sums_c = sum(c_of[r["pattern"]]["find_read_us"] for r in py["patterns"])
    sums_count = sum(r["count"] for r in py["patterns"])
    sums_c_count = sum(c_of[r["pattern"]]["count_us"] for r in py["patterns"])
    w = py["workload"]
    find = sum(r["find_str"] for r in w)
    c_find = sum(c_of[r["pattern"]]["find_read_us"] for r in w)
    count = sum(r["count"] for r in w)
    c_count = sum(c_of[r["pattern"]]["count_us"] for r in w)
    n = len(py["patterns"])
    within_find = sum(1 for r in py["patterns"]
                      if r["find_str"] <= 2 * c_of[r["pattern"]]["find_read_us"])
    within_count = sum(1 for r in py["patterns"]
                       if r["count"] <= 1.5 * c_of[r["pattern"]]["count_us"])
    rows = [
        ("bench's patterns: %s× in all, within 2× on %d of %d; workload: %s×" % (
            ratio(sums_find, sums_c), within_find, n, ratio(find, c_find)),
         sums_find <= 2 * sums_c and find <= 2 * c_find),
        ("bench's patterns: %s× in all, within 1.5× on %d of %d; workload: %s×" % (
            ratio(sums_count, sums_c_count), within_count, n, ratio(count, c_count)),
         sums_count <= 1.5 * sums_c_count and count <= 1.5 * c_count),
    ]
    if all("peer" in r for r in w):
        peer = sum(r["peer"] for r in w)
        peer_unordered = sum(r["peer_unordered"] for r in w)
        few = [r for r in w if r["results"] < 10]
        slower = [r for r in few if r["find_str"] >= r["peer"]]
        slower_unordered = [r for r in few if r["find_str"] >= r["peer_unordered"]]
        rows += [
            ("%s× (peer in lexfind's order), %s× (unordered)" % (
                ratio(peer, find), ratio(peer_unordered, find)), peer >= 3 * find),
            ("slower on %d of %d (unordered peer: %d)" % (
                len(slower), len(few), len(slower_unordered)), not slower),
        ]
    return rows


def with_peer(py, peer_of):
    """The measure `py` with the peer's figures of the workload taken from `peer_of` (the
    measure that ran the peer), pattern by pattern."""
    peer = {r["pattern"]: r for r in peer_of["workload"]}
    workload = []
    for r in py["workload"]:
        r = dict(r)
        r["peer"] = peer[r["pattern"]]["peer"]
        r["peer_unordered"] = peer[r["pattern"]]["peer_unordered"]
        workload.append(r)
    return dict(py, workload=workload)


def read_python(paths):
    """One measure from the measures in `paths` (runs of the same patterns): each figure the least
    of the runs'."""
    runs = []
    for path in paths:
        with open(path) as f:
            runs.append(json.load(f))
    py = runs[0]
    for run in runs[1:]:
        if run["path"] != py["path"]:
            raise SystemExit("python_bench: runs of both ways given together")
        for name in py["load"]:
            py["load"][name] = min(py["load"][name], run["load"][name])
        for section in ("patterns", "workload"):
            for known, row in zip(py[section], run[section]):
                if known["pattern"] != row["pattern"]:
                    raise SystemExit("python_bench: the runs differ in their patterns")
                for key, value in row.items():
                    if key not in ("pattern", "results"):
                        known[key] = min(known[key], value)
    return py


def report(args):
    py = read_python(args.python)
    ctypes_py = None
    if args.python_ctypes:
        ctypes_py = with_peer(read_python(args.python_ctypes), py)
    c_of = c_figures(*([py] if ctypes_py is None else [py, ctypes_py]))
    if py["path"] != "module" or (ctypes_py is not None and ctypes_py["path"] != "ctypes"):
        raise SystemExit("python_bench: --python must be measured through the compiled module "
                         "and --python-ctypes through ctypes")

    lines = ["## Python", "",
             "Written by `scripts/bench-python [--reps N]`, which measures anew and rewrites this "
             "section, leaving the others as they are.", ""]
    lines += [
        "The Python package (`packaging/python`) through its compiled module "
        "(`lexfind._speedups`: a whole search in one call, each word's object made once per list "
        "and kept) and, where the module is not used, through ctypes (`LEXFIND_CTYPES=1`: "
        "`lexfind_find`, then the words copied out in one piece by `lexfind_results_text`), "
        "against a C host of the same library reading every result (`bench/api_host_bench`: "
        "`lexfind_find` then every word through `lexfind_results_words`), and, on the crossword "
        "workload, against a pure-Python index written the way Python crossword programs write "
        "theirs (`bench/crossword_peer.py`: a set of word numbers per length, position and "
        "letter, the smallest set first, intersected; its `find` sorts what it found into "
        "lexfind's order, `find_unordered` does not). Word list: %s; Python %s; medians of the "
        "runs of each pattern, warm, in microseconds a call; each run times a batch of calls (as "
        "many as take 20 µs) and gives the time a call, so that reading the clock does not weigh "
        "on searches of a tenth of a microsecond, the C host's as the package's. The package's "
        "finds for a pattern take turns run by run, as the C host's do, and so do the peer's; "
        "the counts, the C host's as the package's, run in a series of their own after them. "
        "The C host, a process of its own that keeps the list open, times each pattern right "
        "before and right after the package does (the machine's speed wanders over minutes); "
        "the package, with the C host beside it, ran %d times through each way; each pattern's "
        "figure is the fastest of its runs, the C host's as the package's. Every workload "
        "pattern's words were checked against the peer's, in order."
        % (args.words_name, py["python"], len(args.python)),
        "",
        "Machine: %s. Commit: %s. Command: `%s`." % (args.machine, args.commit, args.command),
        "",
        "### The bench's patterns", "",
        "Through the compiled module:", "",
        "| Pattern | Results | C find + read | Python `find` (str) | (bytes) | of which the list "
        "alone | Ratio find/C | C count | Python `count` | Ratio |",
        "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|",
    ]
    sums = {"c": 0.0, "c_count": 0.0, "find": 0.0, "count": 0.0, "list": 0.0}
    for r in py["patterns"]:
        c = c_of[r["pattern"]]
        sums["c"] += c["find_read_us"]
        sums["c_count"] += c["count_us"]
        sums["find"] += r["find_str"]
        sums["count"] += r["count"]
        sums["list"] += r["list"]
        lines.append("| `%s` | %s | %s | %s | %s | %s | %s | %s | %s | %s |" % (
            r["pattern"], "{:,}".format(r["results"]), us(c["find_read_us"]), us(r["find_str"]),
            us(r["find_bytes"]), us(r["list"]), ratio(r["find_str"], c["find_read_us"]),
            us(c["count_us"]), us(r["count"]), ratio(r["count"], c["count_us"])))
    lines.append("| all | | %s | %s | | %s | %s | %s | %s | %s |" % (
        us(sums["c"]), us(sums["find"]), us(sums["list"]), ratio(sums["find"], sums["c"]),
        us(sums["c_count"]), us(sums["count"]), ratio(sums["count"], sums["c_count"])))
    if ctypes_py is not None:
        lines += [
            "", "Through ctypes:", "",
            "| Pattern | Python `find` (str) | (bytes) | Ratio find/C | Python `count` | Ratio |",
            "|---|---:|---:|---:|---:|---:|",
        ]
        cs = {"find": 0.0, "count": 0.0}
        for r in ctypes_py["patterns"]:
            c = c_of[r["pattern"]]
            cs["find"] += r["find_str"]
            cs["count"] += r["count"]
            lines.append("| `%s` | %s | %s | %s | %s | %s |" % (
                r["pattern"], us(r["find_str"]), us(r["find_bytes"]),
                ratio(r["find_str"], c["find_read_us"]), us(r["count"]),
                ratio(r["count"], c["count_us"])))
        lines.append("| all | %s | | %s | %s | %s |" % (
            us(cs["find"]), ratio(cs["find"], sums["c"]), us(cs["count"]),
            ratio(cs["count"], sums["c_count"])))
    # The crossword workload.
    w = py["workload"]
    n = len(w)
    tot = {k: sum(r[k] for r in w) for k in
           ("find_str", "find_bytes", "count", "list", "peer", "peer_unordered")}
    c_find = sum(c_of[r["pattern"]]["find_read_us"] for r in w)
    c_count = sum(c_of[r["pattern"]]["count_us"] for r in w)
    few = [r for r in w if r["results"] < 10]
    slower = [r for r in few if r["find_str"] >= r["peer"]]
    slower_unordered = [r for r in few if r["find_str"] >= r["peer_unordered"]]
    lines += [
        "", "### The crossword workload", "",
        "%d patterns drawn from the list's words (`bench/crossword.h`, through "
        "`api_host_bench --print-workload`), %s results in all; per pattern, the mean of the "
        "medians:" % (n, "{:,}".format(sum(r["results"] for r in w))), "",
        "| | Per pattern [µs] | Against Python `find` |", "|---|---:|---:|",
        "| C host, find + read | %s | %s× the time |" % (us(c_find / n), ratio(tot["find_str"], c_find)),
        "| C host, count | %s | |" % us(c_count / n),
        "| Python `find` (str) | %s | |" % us(tot["find_str"] / n),
        "| Python `find` (bytes) | %s | |" % us(tot["find_bytes"] / n),
        "| of which the list alone | %s | |" % us(tot["list"] / n),
        "| Python `count` | %s | %s× the C count |" % (us(tot["count"] / n), ratio(tot["count"], c_count)),
    ]
    if ctypes_py is not None:
        cw = ctypes_py["workload"]
        c_tot = {k: sum(r[k] for r in cw) for k in ("find_str", "find_bytes", "count")}
        lines += [
            "| Python through ctypes, `find` (str) | %s | %s× the C host's time |" % (
                us(c_tot["find_str"] / n), ratio(c_tot["find_str"], c_find)),
            "| Python through ctypes, `find` (bytes) | %s | |" % us(c_tot["find_bytes"] / n),
            "| Python through ctypes, `count` | %s | %s× the C count |" % (
                us(c_tot["count"] / n), ratio(c_tot["count"], c_count)),
        ]
    lines += [
        "| Peer, lexfind's order | %s | %s× faster |" % (us(tot["peer"] / n), ratio(tot["peer"], tot["find_str"])),
        "| Peer, unordered | %s | %s× faster |" % (us(tot["peer_unordered"] / n),
                                                   ratio(tot["peer_unordered"], tot["find_str"])),
        "",
        "Patterns that list fewer than ten words: %d of %d. Python `find` took as long as the "
        "peer or longer on %d of them (unordered peer: %d); per pattern, Python `find` %s µs "
        "against the peer's %s µs (unordered %s µs)." % (
            len(few), n, len(slower), len(slower_unordered),
            us(sum(r["find_str"] for r in few) / max(1, len(few))),
            us(sum(r["peer"] for r in few) / max(1, len(few))),
            us(sum(r["peer_unordered"] for r in few) / max(1, len(few)))),
    ]
    if slower_unordered:
        worst = sorted(slower_unordered, key=lambda r: r["peer_unordered"] / r["find_str"])[:5]
        lines.append("The closest: " + ", ".join(
            "`%s` (%d words, %s against %s µs)" % (r["pattern"], r["results"], us(r["find_str"]),
                                                   us(r["peer_unordered"])) for r in worst) + ".")
    lines += [
        "",
        "Load: `WordList(path)` %s ms; the peer's index from the list's bytes %s ms." % (
            us(py["load"]["lexfind"] / 1000), us(py["load"]["peer"] / 1000)),
    ]

    # The targets, each against its figure, for each way.
    def verdict(met):
        return "met" if met else "not met"

    names = ["`find` at most 2× the C host reading every result",
             "`count` at most 1.5× the C host's count",
             "Crossword workload at least 3× faster than the peer",
             "Faster than the peer on every workload pattern of fewer than ten words"]
    module_rows = targets(py, c_of)
    lines += ["", "### Against the targets", ""]
    if ctypes_py is None:
        lines += ["| Target | Figure | |", "|---|---|---|"]
        lines += ["| %s | %s | %s |" % (name, figure, verdict(met))
                  for name, (figure, met) in zip(names, module_rows)]
    else:
        ctypes_rows = targets(ctypes_py, c_of)
        lines += ["| Target | Compiled module | | ctypes | |", "|---|---|---|---|---|"]
        lines += ["| %s | %s | %s | %s | %s |" % (name, figure, verdict(met), c_figure,
                                                  verdict(c_met))
                  for name, (figure, met), (c_figure, c_met)
                  in zip(names, module_rows, ctypes_rows)]
    lines += ["", args.notes.strip() if args.notes else "", ""]
    section = "\n".join(lines).rstrip("\n") + "\n"

    text = ""
    if os.path.exists(args.docs):
        with open(args.docs, encoding="utf-8") as f:
            text = f.read()
    start = text.find("\n## Python\n")
    if start < 0:
        text = text.rstrip("\n") + "\n\n" + section
    else:
        end = text.find("\n## ", start + 1)
        text = text[:start + 1] + section + (text[end:] if end >= 0 else "")
    with open(args.docs, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser()
    sub = parser.add_subparsers(dest="command_name", required=True)
    m = sub.add_parser("measure")
    m.add_argument("words")
    m.add_argument("patterns")
    m.add_argument("workload")
    m.add_argument("--reps", type=int, default=15)
    m.add_argument("--package-only", action="store_true")
    m.add_argument("--c-host", nargs=2, required=True, metavar=("HOST", "LIBRARY"))
    r = sub.add_parser("report")
    r.add_argument("--python", nargs="+", required=True)
    r.add_argument("--python-ctypes", nargs="+")
    r.add_argument("--words", dest="words_name", required=True)
    r.add_argument("--docs", required=True)
    r.add_argument("--command", required=True)
    r.add_argument("--machine", required=True)
    r.add_argument("--commit", required=True)
    r.add_argument("--notes", default="")
    args = parser.parse_args()
    if args.command_name == "measure":
        measure(args)
    else:
        report(args)


if __name__ == "__main__":
    main()
