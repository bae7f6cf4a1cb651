#!/usr/bin/env python3
"""Turns the JSON of bench/lexfind_bench into docs/benchmarks.md and docs/benchmarks.png.

    report.py BENCH_JSON DOCS_DIR --baseline COMMIT --x86-insane TEXT --command ... --commit ...
        [--cold-work DIR --cold-list NAME --cold-reps N]
"""
import argparse
import json
import os

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

LOAD_TARGET = 0.13   # a load in a fresh process: at most this share of the literal build's time
PEAK_TARGET = 0.27   # its peak memory: at most this share of the literal build's
BASELINE_SLOWDOWN = 1.10  # no pattern slower than the baseline by more than this
CROSSWORD_SCAN_SHARE = 0.2  # the crossword workload: at most this share of the length scan's time
CROSSWORD_PEER_SHARE = 1.0  # ... and of the tight bitsets', end to end, on the two larger lists
SEARCH_PEER_SHARE = 0.5     # its search alone: at most this share of the tight bitsets' search
READING_PEER_SHARE = 1.2    # reading a result: at most this many times the tight bitsets' cost
PEER_LISTS = ("wamerican-huge", "wamerican-insane")  # the lists the peer targets hold on
EXACT_SHARE = 0.01   # a pattern without "*" that lists less than this share of the list ...
EXACT_SPEEDUP = 200  # ... at least this many times faster than the scan
PREFIX_SPEEDUP = 15  # inter*: at least this many times faster than the scan
EVERY_SLOWDOWN = 1.0  # "*": at most this many times the scan's time


def fmt_time(seconds):
    if seconds >= 1:
        return f"{seconds:.2f} s"
    if seconds >= 1e-3:
        return f"{seconds * 1e3:.2f} ms"
    return f"{seconds * 1e6:.1f} µs"


def mib(kib):
    return kib / 1024.0


def scan_target(q, words):
    """(target text, met) of a pattern against the scan, by the ratio of runs side by side."""
    pattern, ratio = q["pattern"], q["against_scan"]
    if pattern == "*":
        return f"≤ {EVERY_SLOWDOWN}x the scan's time", ratio <= EVERY_SLOWDOWN
    if pattern == "inter*":
        return f"≥ {PREFIX_SPEEDUP}x faster", ratio * PREFIX_SPEEDUP <= 1
    if "*" not in pattern and q["results"] < EXACT_SHARE * words:
        return f"≥ {EXACT_SPEEDUP}x faster", ratio * EXACT_SPEEDUP <= 1
    return "≤ the scan's time", ratio <= 1


def cold_work(directory):
    """{pattern: (instructions, lines)} a query, from the dumps cold_work made under callgrind in
    `directory`, one a pattern: the summary's events Ir Dr Dw I1mr D1mr D1mw ..., over REPS
    queries (the first-level misses, read and written, are the lines a cold query fetches)."""
    counts = {}
    dumps = [name for name in os.listdir(directory) if name.startswith("cg.out.")]
    for name in sorted(dumps, key=lambda name: int(name.rsplit(".", 1)[1])):
        pattern, summary = None, None
        with open(os.path.join(directory, name)) as f:
            for line in f:
                if line.startswith("desc: Trigger: Client Request: "):
                    pattern = line.split(": ", 3)[3].rstrip("\n")
                elif line.startswith("summary: "):
                    summary = [int(v) for v in line.split()[1:]]
        if pattern is not None and summary is not None:
            counts[pattern] = (summary[0], summary[3] + summary[4] + summary[5])
    return counts


def against_ratio(ratio):
    """A time ratio as the reader wants it: "12.3x faster" or "1.40x the time"."""
    if ratio <= 0:
        return "–"
    return f"{1 / ratio:.1f}x faster" if ratio < 1 else f"{ratio:.2f}x the time"


def against(a, b):
    """a's time against b's."""
    if a <= 0 or b <= 0:
        return "–"
    return against_ratio(a / b)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bench_json")
    parser.add_argument("docs")
    parser.add_argument("--baseline", default="unknown")
    parser.add_argument("--x86-insane", default="not run")
    parser.add_argument("--command", default="scripts/bench")
    parser.add_argument("--commit", default="unknown")
    parser.add_argument("--compiler", default="unknown")
    parser.add_argument("--machine", default="unknown")
    parser.add_argument("--thp", default="unknown")
    parser.add_argument("--grep", default="grep")
    parser.add_argument("--cold-work", help="directory of cold_work's dumps: lexfind/, baseline/")
    parser.add_argument("--cold-list", default="wamerican-huge")
    parser.add_argument("--cold-reps", type=int, default=4)
    args = parser.parse_args()

    with open(args.bench_json) as f:
        data = json.load(f)
    lists = data["lists"]
    os.makedirs(args.docs, exist_ok=True)

    out = []
    out.append("# Benchmarks")
    out.append("")
    out.append("Written by `scripts/bench`; do not edit by hand. Every figure is the median of "
               "several repetitions taken side by side in one run, so the ratios hold even "
               "where the machine's absolute speed wanders (it is shared).")
    out.append("")
    out.append(f"- Command: `{args.command}`")
    out.append(f"- Commit: {args.commit}")
    what = " (the position index as it first landed)" if args.baseline.startswith("6982a9b") else ""
    out.append(f"- Baseline: lexfind at commit {args.baseline}{what}, built by the same script")
    out.append(f"- Machine: {args.machine}; transparent huge pages: `{args.thp}`")
    out.append(f"- Compiler: {args.compiler}, CMake Release build (-O3)")
    out.append(f"- grep: {args.grep}, run with LC_ALL=C")
    out.append("")
    out.append("## Load")
    out.append("")
    out.append("`lx_load` of the built shared library (loaded with dlopen) against the literal "
               "build kept in `tests/literal_trie.cpp` (node array grown by push_back without "
               "reserve, every key walked from the root, 26 child slots and one std::vector of "
               "entries per node) and against the baseline library. Each load runs in a fresh "
               "child process of its own, as a host loads its list at start-up, the three taking "
               "turns to go first. Peak: VmHWM of that process (the process itself included). "
               "Same trie: lexfind's trie compared with the literal one path by path (every "
               "node's letters, edges, marks and entries in order) and checked to be in level "
               f"order. Targets: load at most {LOAD_TARGET}x the literal build's time, peak at "
               f"most {PEAK_TARGET}x its peak.")
    out.append("")
    out.append("| Word list | Words | Nodes | lexfind | literal | ratio | baseline | "
               "peak lexfind | peak literal | ratio | peak baseline | bytes/word | same trie |")
    out.append("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|")
    for l in lists:
        ratio = l["load_lexfind_s"] / l["load_literal_s"]
        peak = l["peak_lexfind_kib"] / l["peak_literal_kib"]
        out.append(
            f"| {l['name']} | {l['words']:,} | {l['nodes']:,} | "
            f"{fmt_time(l['load_lexfind_s'])} | {fmt_time(l['load_literal_s'])} | "
            f"{ratio:.3f} {'✓' if ratio <= LOAD_TARGET else '✗'} | "
            f"{fmt_time(l['load_baseline_s'])} | "
            f"{mib(l['peak_lexfind_kib']):.0f} MiB | {mib(l['peak_literal_kib']):.0f} MiB | "
            f"{peak:.3f} {'✓' if peak <= PEAK_TARGET else '✗'} | "
            f"{mib(l['peak_baseline_kib']):.0f} MiB | "
            f"{l['peak_lexfind_kib'] * 1024 / l['words']:.0f} | "
            f"{'yes' if l['trie_identical'] else 'NO: ' + l['trie_difference']} |")
    out.append("")
    out.append("Every run, lexfind / literal / baseline, in seconds:")
    out.append("")
    for l in lists:
        runs = ", ".join(" / ".join(f"{t:.2f}" for t in run) for run in l.get("load_runs", []))
        out.append(f"- {l['name']}: {runs}")
    out.append("")
    out.append("What bounds the load (a profile of one load of wamerican-huge on this machine, "
               "in a fresh process): reading and splitting the file take about 15 ms; entering "
               "the keys about 140–170 ms, 6.1 million steps from node to node at 25–30 ns each, "
               "each step waiting on a node that lies anywhere in 21 MB (the walk of one key "
               "cannot know its next node before it has read this one; the keys of a word walk "
               "side by side so that their waits overlap); the level-order layout 50–75 ms and "
               "the entries 55–70 ms, both reading nodes in an order that jumps, asked for ahead; "
               "and 10–120 ms of kernel time zeroing the 90 MB the load writes for the first "
               "time (more when the kernel has no huge pages at hand; the pages of each array "
               "the load fills whole are mapped in one call, not a fault each). The literal "
               "build spends most of its time on the same two costs with seven times the memory.")
    out.append("")
    out.append("Run to run, the patterns that take a microsecond or two, and the ones that "
               "compare within 20% of the baseline, move across their targets' lines: a few "
               "cache misses more or less, on a machine shared with other work, and where each "
               "library's index happens to lie in memory, which changes with every load.")
    out.append("")
    out.append(f"32-bit: wamerican-insane in the `-m32` build's command-line host under "
               f"`qemu-i386 -R 2G` (2 GiB of address space for the whole process): "
               f"{args.x86_insane}")
    out.append("")
    out.append(f"`sizeof(TrieNode)`: {data['node_bytes']} bytes (32-bit and 64-bit builds "
               "alike); an entry is a 4-byte word index. The literal build's node is "
               f"{data['literal_node_bytes']} bytes on x86-64, and its entries a std::vector of "
               "their own.")
    out.append("")
    out.append("## Crossword patterns")
    out.append("")
    c0 = lists[0]["crossword"]
    out.append("A program that fills a grid asks for words of a known length with some letters "
               "known. The workload: "
               f"{c0['patterns']:,} patterns drawn (seed {c0['seed']}) from the list's own words "
               f"of lowercase letters only, of {c0['shortest']} to {c0['longest']} letters, each "
               f"letter kept with probability {c0['kept']:.2f} and otherwise `%` (one letter at "
               "least kept); `bench/crossword.h` makes it. Each engine runs the whole workload, "
               "whole (the search, then reading every result with `strlen`) and the search alone "
               "(`lx_find`; a peer's search up to its array of pointers), in rounds that take "
               "turns; the figure is the median round's time divided by the number of patterns. "
               "The peers, written as a host would: per-length position bitsets as a careful "
               "author writes them (`tight`: one array, nothing allocated by a query, the known "
               "letter with the fewest words first, its zero machine words passing over the "
               "others', results as pointers); the same bitsets written the plain way (`plain`: "
               "a fresh all-ones bitset for every length taken, ANDed with each known letter's); "
               "and a scan of the words of the pattern's length (grouped by length beforehand, "
               "letters compared). `reading a result`: the whole time less the search's, a "
               "result: lexfind's results are read through one `lx_get_result` call each, the "
               "peer's from its own array; as the difference of two medians it moves the most "
               "from run to run where the machine is shared. `by position`: patterns the position match answers "
               "(the others take the walk). `same as the walk`: for how many patterns lexfind's "
               "word positions equal the trie walk's, in order (`search_pattern` against "
               "`walk_trie`, linked in), and `same count`: for how many the library and the "
               "three peers list as many words. Targets (on "
               f"{' and '.join(PEER_LISTS)}): lexfind at most {CROSSWORD_PEER_SHARE}x the tight "
               f"bitsets' time, its search at most {SEARCH_PEER_SHARE}x theirs, reading a "
               f"result at most {READING_PEER_SHARE}x their cost; on every list at most "
               f"{CROSSWORD_SCAN_SHARE}x the scan's time.")
    out.append("")
    out.append("| Word list | patterns | by position | results | lexfind | tight bitsets | "
               "against them | search alone: lexfind | tight | against them | reading a result: "
               "lexfind | tight | against them | plain bitsets | length scan | against the scan "
               "| met | same as the walk | same count | position index | tight bitsets' size |")
    out.append("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
               "---|---:|---:|---:|---:|")

    def reading(times, listed, patterns):
        """Seconds a result, reading: (whole - search) over the results."""
        return max(times[0] - times[1], 0) * patterns / listed if listed else 0

    for l in lists:
        c = l["crossword"]
        read_lx = reading((c["lexfind_s"], c["lexfind_search_s"]), c["listed"], c["patterns"])
        read_tight = reading((c["tight_s"], c["tight_search_s"]), c["listed"], c["patterns"])
        ok = c["lexfind_s"] <= CROSSWORD_SCAN_SHARE * c["scan_s"]
        if l["name"] in PEER_LISTS:
            ok = ok and c["lexfind_s"] <= CROSSWORD_PEER_SHARE * c["tight_s"] and \
                c["lexfind_search_s"] <= SEARCH_PEER_SHARE * c["tight_search_s"] and \
                read_lx <= READING_PEER_SHARE * read_tight
        out.append(
            f"| {l['name']} | {c['patterns']:,} | {c['by_positions']:,} | {c['listed']:,} | "
            f"{fmt_time(c['lexfind_s'])} | {fmt_time(c['tight_s'])} | "
            f"{c['lexfind_s'] / c['tight_s']:.2f}x | {fmt_time(c['lexfind_search_s'])} | "
            f"{fmt_time(c['tight_search_s'])} | {c['lexfind_search_s'] / c['tight_search_s']:.2f}x | "
            f"{read_lx * 1e9:.1f} ns | {read_tight * 1e9:.1f} ns | "
            f"{read_lx / read_tight if read_tight else 0:.2f}x | {fmt_time(c['bitsets_s'])} | "
            f"{fmt_time(c['scan_s'])} | {against(c['lexfind_s'], c['scan_s'])} | "
            f"{'✓' if ok else '✗'} | {c['identical_to_walk']:,} | {c['same_count']:,} | "
            f"{mib(c['index_bytes'] / 1024):.1f} MiB | {mib(c['tight_bytes'] / 1024):.1f} MiB |")
    out.append("")
    out.append("The workload's variants, fewer or more letters kept and shorter or longer words "
               "(the same seed and number of patterns), against the tight bitsets. Target on "
               f"{' and '.join(PEER_LISTS)}: lexfind at most {CROSSWORD_PEER_SHARE}x their time "
               "end to end in every variant.")
    out.append("")
    out.append("| Word list | letters kept | word lengths | by position | results | lexfind | "
               "tight bitsets | against them | met | search alone: lexfind | tight | against "
               "them | plain bitsets |")
    out.append("|---|---:|---|---:|---:|---:|---:|---:|---|---:|---:|---:|---:|")
    for l in lists:
        for v in l.get("variants", []):
            ratio = v["lexfind_s"] / v["tight_s"]
            met = ("✓" if ratio <= CROSSWORD_PEER_SHARE else "✗") if l["name"] in PEER_LISTS else "–"
            out.append(
                f"| {l['name']} | {v['kept']:.2f} | {v['shortest']}–{v['longest']} | "
                f"{v['by_positions']:,} | {v['listed']:,} | {fmt_time(v['lexfind_s'])} | "
                f"{fmt_time(v['tight_s'])} | {ratio:.2f}x | {met} | "
                f"{fmt_time(v['lexfind_search_s'])} | {fmt_time(v['tight_search_s'])} | "
                f"{v['lexfind_search_s'] / v['tight_search_s']:.2f}x | {fmt_time(v['bitsets_s'])} |")
    out.append("")
    out.append("Single crossword patterns, warm caches (each engine runs the pattern twice in its "
               "turn, the second run timed), against the tight bitsets; `search alone`: "
               "`lx_find` against their search up to the pointers, without reading the results. "
               "Target: lexfind at most their time where the pattern lists under "
               f"{EXACT_SHARE:.0%} of the list.")
    for l in lists:
        out.append("")
        out.append(f"### {l['name']}")
        out.append("")
        out.append("| Pattern | Results | lexfind | tight bitsets | against them | target | met | "
                   "search alone: lx_find | tight | plain bitsets | length scan | same as the "
                   "walk |")
        out.append("|---|---:|---:|---:|---:|---|---|---:|---:|---:|---:|---|")
        for q in l["single"]:
            rare = q["results"] < EXACT_SHARE * l["words"]
            ok = q["lexfind_s"] <= q["tight_s"]
            out.append(
                f"| `{q['pattern']}` | {q['results']:,} | {fmt_time(q['lexfind_s'])} | "
                f"{fmt_time(q['tight_s'])} | {against(q['lexfind_s'], q['tight_s'])} | "
                f"{'≤ the tight bitsets' if rare else '(lists 1% or more)'} | "
                f"{('✓' if ok else '✗') if rare else '–'} | {fmt_time(q['lexfind_search_s'])} | "
                f"{fmt_time(q['tight_search_s'])} | {fmt_time(q['bitsets_s'])} | "
                f"{fmt_time(q['scan_s'])} | {'yes' if q['same_walk'] else 'NO'} |")
    out.append("")
    out.append("## Queries")
    out.append("")
    out.append("Each pattern timed through `lx_find` plus `lx_get_result` and `strlen` of every "
               "result; the same through the baseline library; against a linear scan of the "
               "words with a hand-written matcher that collects pointers to the matching words, "
               "in an array kept from one query to the next, and reads them the same way (the "
               "code a host would otherwise write), and against "
               "`grep -E` with the equivalent expression on the same file, output to /dev/null "
               "(grep's time is the whole process). The repetitions alternate, so each starts "
               "with caches that the others have just filled: the figures are for cold caches, "
               "as in a host that does other work between two queries. Each library's turn comes "
               "right after a scan, the two taking turns to go first; the times are medians, and "
               "the comparisons medians of each repetition's ratio (lexfind against the "
               "baseline's run of the same repetition, and against the scan right before it), "
               "since runs side by side share the machine's speed of the moment, which wanders by "
               "up to 2x over minutes; a pattern that takes under "
               "50 µs runs five times as many repetitions; and the repetitions are shared among "
               "nine loads of both libraries, since where each one's index lies in memory moves "
               "a pattern of a few microseconds by a fifth either way. `walk`: the search alone, "
               "up to word indices (`search_pattern`, linked in); `first version's walk`: the "
               "walk as first written, on the literal build's trie. `same`: lexfind lists the "
               "same set of words as the scan (lexfind may list a word more than once, e.g. at "
               "two places of `*a*`), the same count and text as the baseline, and the walk the "
               "same word indices in the same order as the first version's. Targets against the "
               f"scan: `*` at most {EVERY_SLOWDOWN}x its time, `inter*` at least "
               f"{PREFIX_SPEEDUP}x faster, a pattern without `*` that lists under "
               f"{EXACT_SHARE:.0%} of the list at least {EXACT_SPEEDUP}x faster, every other "
               "pattern at most its time; and no pattern slower than the baseline by more than "
               f"{BASELINE_SLOWDOWN - 1:.0%}.")
    for l in lists:
        out.append("")
        out.append(f"### {l['name']} ({l['words']:,} words)")
        out.append("")
        out.append("| Pattern | Results | lexfind | walk | baseline | lexfind against the "
                   "baseline | first version's walk | scan | grep (process) | lexfind against "
                   "the scan | target | met | same |")
        out.append("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|---|---|")
        for q in l["queries"]:
            target, ok = scan_target(q, l["words"])
            not_slower = q["against_baseline"] <= BASELINE_SLOWDOWN
            out.append(
                f"| `{q['pattern']}` | {q['results']:,} | {fmt_time(q['lexfind_s'])} | "
                f"{fmt_time(q['walk_s'])} | {fmt_time(q['baseline_s'])} | "
                f"{against_ratio(q['against_baseline'])} {'✓' if not_slower else '✗'} | "
                f"{fmt_time(q['literal_walk_s'])} | {fmt_time(q['scan_s'])} | "
                f"{fmt_time(q['grep_s'])} | {against_ratio(q['against_scan'])} | {target} | "
                f"{'✓' if ok else '✗'} | "
                f"{'yes' if q['same_words'] and q['same_walk'] else 'NO'} |")
    if args.cold_work:
        fast = cold_work(os.path.join(args.cold_work, "lexfind"))
        base = cold_work(os.path.join(args.cold_work, "baseline"))
        reps = args.cold_reps
        out.append("")
        out.append(f"### Cold work, counted ({args.cold_list})")
        out.append("")
        out.append("The same patterns, counted rather than timed, so that the figures do not move "
                   "with the machine's speed: `bench/cold_work` under valgrind's cache simulation (callgrind; "
                   "32 KiB first-level caches), each query run after 64 MiB of other memory has "
                   "been written, with `lx_find` and every result read through `lx_get_result` and "
                   "`strlen` counted. Instructions, and lines of data read or written that were not "
                   "in the first-level cache (every one of them comes from memory in such a query; "
                   "the code, a few kilobytes, stays in its cache), per query: "
                   f"means of {reps} queries. The instructions are the same in every run; the lines "
                   "move by a few from run to run, with where the arrays land in memory.")
        out.append("")
        out.append("| Pattern | lexfind instructions | baseline instructions | ratio | lexfind lines "
                   f"| baseline lines | ratio | both at most {BASELINE_SLOWDOWN}x the baseline's |")
        out.append("|---|---:|---:|---:|---:|---:|---:|---|")
        for pattern in fast:
            if pattern not in base:
                continue
            (fi, fl), (bi, bl) = fast[pattern], base[pattern]
            ok = fi <= BASELINE_SLOWDOWN * bi and fl <= BASELINE_SLOWDOWN * bl
            out.append(f"| `{pattern}` | {fi / reps:,.0f} | {bi / reps:,.0f} | {fi / bi:.2f} | "
                       f"{fl / reps:,.1f} | {bl / reps:,.1f} | {fl / bl:.2f} | {'✓' if ok else '✗'} |")
    out.append("")
    out.append("![Load and query times](benchmarks.png)")
    out.append("")
    # The sections other benchmarks write (Python, WebAssembly) stay as they are, after these.
    path = os.path.join(args.docs, "benchmarks.md")
    own = {line for line in out if line.startswith("## ")}
    if os.path.exists(path):
        with open(path) as f:
            kept, keeping = [], False
            for line in f.read().split("\n"):
                if line.startswith("## "):
                    keeping = line not in own
                if keeping:
                    kept.append(line)
        if kept:
            out += kept
    with open(path, "w") as f:
        f.write("\n".join(out))

    # The chart: load per list, then query times per list (log scale).
    fig, axes = plt.subplots(1, 1 + len(lists), figsize=(6 + 7 * len(lists), 5.5))
    ax = axes[0]
    xs = range(len(lists))
    width = 0.27
    for offset, key, label in ((-width, "load_lexfind_s", "lexfind"),
                               (0, "load_baseline_s", "baseline"),
                               (width, "load_literal_s", "literal build")):
        ax.bar([x + offset for x in xs], [l[key] for l in lists], width, label=label)
    ax.set_xticks(list(xs))
    ax.set_xticklabels([l["name"] for l in lists], rotation=15)
    ax.set_ylabel("seconds")
    ax.set_title("Load in a fresh process (median)")
    ax.legend()
    for ax, l in zip(axes[1:], lists):
        patterns = [q["pattern"] for q in l["queries"]]
        xs = range(len(patterns))
        w = 0.2
        for offset, key, label in ((-1.5 * w, "lexfind_s", "lexfind"),
                                   (-0.5 * w, "baseline_s", "baseline"),
                                   (0.5 * w, "scan_s", "linear scan"),
                                   (1.5 * w, "grep_s", "grep -E (process)")):
            ax.bar([x + offset for x in xs], [q[key] * 1e3 for q in l["queries"]], w, label=label)
        ax.set_yscale("log")
        ax.set_xticks(list(xs))
        ax.set_xticklabels(patterns, rotation=45, ha="right")
        ax.set_ylabel("milliseconds (log)")
        ax.set_title(f"Queries, {l['name']} (median)")
        ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(os.path.join(args.docs, "benchmarks.png"), dpi=80)


if __name__ == "__main__":
    main()
