#!/usr/bin/env python3
"""Turns the JSON of bench/lexfind_bench into docs/benchmarks.md and docs/benchmarks.png.

    report.py BENCH_JSON DOCS_DIR --node-64 "N M" --node-32 "N M" --command ... --commit ...
"""
import argparse
import json
import os

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

LOAD_TARGET = 0.2     # lexfind's load time at most this share of the literal build's
SMALL_SHARE = 0.01    # patterns listing less than this share of the list ...
SMALL_SPEEDUP = 50    # ... must beat the scan at least this many times
LARGE_SLOWDOWN = 3    # the others may take at most this many times the scan's time


def fmt_time(seconds):
    if seconds >= 1:
        return f"{seconds:.2f} s"
    if seconds >= 1e-3:
        return f"{seconds * 1e3:.2f} ms"
    return f"{seconds * 1e6:.1f} µs"


def mib(kib):
    return kib / 1024.0


def query_verdict(q, words):
    share = q["results"] / words if words else 0
    if share < SMALL_SHARE:
        speedup = q["scan_s"] / q["lexfind_s"] if q["lexfind_s"] > 0 else float("inf")
        ok = speedup >= SMALL_SPEEDUP
        return share, f"≥ {SMALL_SPEEDUP}x faster", ok
    ratio = q["lexfind_s"] / q["scan_s"] if q["scan_s"] > 0 else float("inf")
    ok = ratio <= LARGE_SLOWDOWN
    return share, f"≤ {LARGE_SLOWDOWN}x scan time", ok


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bench_json")
    parser.add_argument("docs")
    parser.add_argument("--node-64", default="n/a n/a")
    parser.add_argument("--node-32", default="n/a n/a")
    parser.add_argument("--command", default="scripts/bench")
    parser.add_argument("--commit", default="unknown")
    parser.add_argument("--compiler", default="unknown")
    parser.add_argument("--machine", default="unknown")
    parser.add_argument("--thp", default="unknown")
    parser.add_argument("--grep", default="grep")
    args = parser.parse_args()

    with open(args.bench_json) as f:
        data = json.load(f)
    lists = data["lists"]
    os.makedirs(args.docs, exist_ok=True)
    node64, ref64 = (args.node_64.split() + ["n/a", "n/a"])[:2]
    node32, ref32 = (args.node_32.split() + ["n/a", "n/a"])[:2]

    out = []
    out.append("# Benchmarks")
    out.append("")
    out.append("Written by `scripts/bench`; do not edit by hand. Every figure is the median of "
               "several repetitions taken side by side in one run, so the ratios hold even "
               "where the machine's absolute speed wanders (it is shared).")
    out.append("")
    out.append(f"- Command: `{args.command}`")
    out.append(f"- Commit: {args.commit}")
    out.append(f"- Machine: {args.machine}; transparent huge pages: `{args.thp}`")
    out.append(f"- Compiler: {args.compiler}, CMake Release build (-O3)")
    out.append(f"- grep: {args.grep}, run with LC_ALL=C")
    out.append("")
    out.append("## Load")
    out.append("")
    out.append("`lx_load` of the built shared library (loaded with dlopen) against the literal "
               "build kept in `bench/literal_trie.cpp` (node array grown by push_back without "
               "reserve, every key walked from the root, one std::vector of entries per node). "
               "Fresh process: each load runs in a child process of its own, as a host loads its "
               "list at start-up, lexfind and the literal build taking turns to go first. One "
               "process: the same loads one after the other in the benchmark's own process. "
               "Peak: VmHWM of the fresh process that loads the list once (the process itself "
               "included), median over the runs. Trie: lexfind's trie compared with the literal "
               "one node for node (node count, edges, marks, children, entries and their order).")
    out.append("")
    out.append("| Word list | Words | Bytes | Nodes | lexfind, fresh process | literal, fresh "
               f"process | ratio (target ≤ {LOAD_TARGET}) | lexfind, one process | literal, one "
               "process | ratio | peak lexfind | peak literal | bytes/word lexfind | "
               "bytes/word literal | same trie |")
    out.append("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|")
    for l in lists:
        ratio = l["load_lexfind_s"] / l["load_literal_s"]
        warm = l["load_one_process_lexfind_s"] / l["load_one_process_literal_s"]
        out.append(
            f"| {l['name']} | {l['words']:,} | {l['bytes']:,} | {l['nodes']:,} | "
            f"{fmt_time(l['load_lexfind_s'])} | {fmt_time(l['load_literal_s'])} | "
            f"{ratio:.3f} {'✓' if ratio <= LOAD_TARGET else '✗'} | "
            f"{fmt_time(l['load_one_process_lexfind_s'])} | "
            f"{fmt_time(l['load_one_process_literal_s'])} | "
            f"{warm:.3f} {'✓' if warm <= LOAD_TARGET else '✗'} | "
            f"{mib(l['peak_lexfind_kib']):.0f} MiB | {mib(l['peak_literal_kib']):.0f} MiB | "
            f"{l['peak_lexfind_kib'] * 1024 / l['words']:.0f} | "
            f"{l['peak_literal_kib'] * 1024 / l['words']:.0f} | "
            f"{'yes' if l['trie_identical'] else 'NO: ' + l['trie_difference']} |")
    out.append("")
    out.append("Every run, lexfind / literal. Most of a load of a few hundred megabytes is the "
               "first touch of fresh memory (kernel time zeroing pages, `clear_page` in a "
               "profile). On this virtual machine lexfind's runs fall into two kinds: fast when "
               "the run just before was lexfind's, whose freed huge pages are taken up again, "
               "and two to three times slower when it was the literal build's; the literal "
               "build's runs hardly change. The medians mix both kinds.")
    out.append("")
    for l in lists:
        fresh = ", ".join(f"{a:.2f} / {b:.2f}" for a, b in l.get("load_runs", []))
        one = ", ".join(f"{a:.2f} / {b:.2f}" for a, b in l.get("load_one_process_runs", []))
        out.append(f"- {l['name']}: fresh process {fresh} s; one process {one} s")
    out.append("")
    out.append(f"`sizeof(TrieNode)`: {node64} bytes on x86-64, {node32} bytes on 32-bit x86 "
               f"(`-m32`); `sizeof(WordRef)`: {ref64} and {ref32}. The literal build's node is "
               f"{data['literal_node_bytes']} bytes on x86-64 (its entries are a "
               "std::vector of their own).")
    out.append("")
    out.append("## Queries")
    out.append("")
    out.append("Each pattern timed through `lx_find` plus `lx_get_result` and `strlen` of every "
               "result, against a linear scan of the words with a hand-written matcher that "
               "collects pointers to the matching words and reads them the same way (the code a "
               "host would otherwise write), and against `grep -E` with the equivalent expression "
               "on the same file, output to /dev/null; grep's time is the whole process (start, "
               "read, match, exit). The repetitions of lexfind and of the scan alternate, so each "
               "starts with caches that the other has just filled: the figures are for cold "
               "caches, as in a host that does other work between two queries. `walk`: the trie "
               "walk alone, up to word indices, before any string is copied "
               "(`search_word_ids`, linked in); `first version's walk`: the same walk as first "
               "written (no prefetching, a 26-way test per node, entries in a vector per node), "
               "on the literal build's trie. `ns/result`: lexfind's time divided by the results. "
               "`same words`: lexfind lists the same set of words as the scan (lexfind may list "
               "a word more than once, e.g. at two places of `*a*`; the scan lists it once), and "
               "both walks give the same word indices in the same order. Targets: a pattern that lists under 1% of the list at least "
               f"{SMALL_SPEEDUP} times faster than the scan; one that lists 1% or more at most "
               f"{LARGE_SLOWDOWN} times the scan's time.")
    for l in lists:
        out.append("")
        out.append(f"### {l['name']} ({l['words']:,} words)")
        out.append("")
        out.append("| Pattern | grep -E | Results | Share | lexfind | ns/result | walk | "
                   "first version's walk | scan | grep (process) | lexfind against the scan | "
                   "target | met | same words |")
        out.append("|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|---|---|")
        for q in l["queries"]:
            share, target, ok = query_verdict(q, l["words"])
            per_result = (f"{q['lexfind_s'] * 1e9 / q['results']:.0f}"
                          if q["results"] else "–")
            if share < SMALL_SHARE:
                versus = f"{q['scan_s'] / q['lexfind_s']:.1f}x faster"
            else:
                versus = f"{q['lexfind_s'] / q['scan_s']:.2f}x the scan's time"
            expression = q["grep"].replace("|", "\\|")
            out.append(
                f"| `{q['pattern']}` | `{expression}` | {q['results']:,} | {share * 100:.2f}% | "
                f"{fmt_time(q['lexfind_s'])} | {per_result} | {fmt_time(q['walk_s'])} | "
                f"{fmt_time(q['literal_walk_s'])} | {fmt_time(q['scan_s'])} | "
                f"{fmt_time(q['grep_s'])} | {versus} | {target} | "
                f"{'✓' if ok else '✗'} | "
                f"{'yes' if q['same_words'] and q['same_walk'] else 'NO'} |")
    out.append("")
    out.append("![Load and query times](benchmarks.png)")
    out.append("")
    with open(os.path.join(args.docs, "benchmarks.md"), "w") as f:
        f.write("\n".join(out))

    # The chart: load per list, then query times per list (log scale).
    fig, axes = plt.subplots(1, 1 + len(lists), figsize=(6 + 7 * len(lists), 5.5))
    ax = axes[0]
    names = [l["name"] for l in lists]
    xs = range(len(lists))
    width = 0.38
    ax.bar([x - width / 2 for x in xs], [l["load_lexfind_s"] for l in lists], width,
           label="lexfind lx_load")
    ax.bar([x + width / 2 for x in xs], [l["load_literal_s"] for l in lists], width,
           label="literal build")
    ax.set_xticks(list(xs))
    ax.set_xticklabels(names, rotation=15)
    ax.set_ylabel("seconds")
    ax.set_title("Load in a fresh process (median)")
    ax.legend()
    for ax, l in zip(axes[1:], lists):
        patterns = [q["pattern"] for q in l["queries"]]
        xs = range(len(patterns))
        w = 0.27
        ax.bar([x - w for x in xs], [q["lexfind_s"] * 1e3 for q in l["queries"]], w,
               label="lexfind")
        ax.bar(list(xs), [q["scan_s"] * 1e3 for q in l["queries"]], w, label="linear scan")
        ax.bar([x + w for x in xs], [q["grep_s"] * 1e3 for q in l["queries"]], w,
               label="grep -E (process)")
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
