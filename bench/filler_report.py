#!/usr/bin/env python3
"""Turns the JSON of bench/filler_bench, its instruction counts and bench/python_letters.py's
figures into the section "Scored lists and the letters that fit" of docs/benchmarks.md, put in
place of the one there or after the others (the other sections stay as they are).

    filler_report.py FILLER_JSON DOCS_FILE --counts DIR [--python JSON...] --command TEXT
        --commit TEXT --machine TEXT --compiler TEXT [--before COMMIT]
"""
import argparse
import json
import os

TITLE = "## Scored lists and the letters that fit"

# Targets: lexfind's time against the peer's (the median of the rounds' ratios).
CASE_TARGETS = {
    "letters": 0.5,
    "letters_min": 0.5,
    "sets": 0.5,
    "sets_by_score": 0.5,
    "best": 1.0,
}
OPEN_TARGET = 1.1        # opening a scored list: at most this many times the same words without
SCORE_BYTES_TARGET = 4   # scores: at most this many bytes a word
NOTHING_BYTES = 1024     # a list without scores: no more than this over the build before scores
PYTHON_SPEEDUP = 10      # from Python: the letters at least this many times faster than the host

CASE_TEXT = {
    "letters": "the letters that fit",
    "letters_min": "the letters that fit, score ≥ {min_score}",
    "sets": "sets in the cells, every word read",
    "sets_by_score": "the same, in the order by score",
    "best": "the best {best} by score",
}


def fmt_time(seconds):
    if seconds >= 1:
        return f"{seconds:.2f} s"
    if seconds >= 1e-3:
        return f"{seconds * 1e3:.2f} ms"
    return f"{seconds * 1e6:.1f} µs"


def mib(nbytes):
    return f"{nbytes / 1048576:.1f} MiB"


def counts(directory):
    """{name: instructions} from the dumps filler_bench --count made under callgrind."""
    found = {}
    if not directory or not os.path.isdir(directory):
        return found
    for name in os.listdir(directory):
        if not name.startswith("cg.out."):
            continue
        dump, summary = None, None
        with open(os.path.join(directory, name)) as f:
            for line in f:
                if line.startswith("desc: Trigger: Client Request: "):
                    dump = line.split(": ", 3)[3].rstrip("\n")
                elif line.startswith("summary: "):
                    summary = int(line.split()[1])
        if dump is not None and summary is not None:
            found[dump] = summary
    return found


def mark(met):
    return "✓" if met else "✗"


def section(data, counted, pythons, args):
    out = [TITLE, ""]
    out.append("Written by `scripts/bench` (`bench/filler_bench`, `bench/python_letters.py`, "
               "`bench/filler_report.py`), which rewrites this section, leaving the others as they "
               "are.")
    out.append("")
    out.append(f"- Command: `{args.command}`")
    out.append(f"- Commit: {args.commit}")
    out.append(f"- Machine: {args.machine}")
    out.append(f"- Compiler: {args.compiler}, CMake Release build (-O3)")
    out.append("")
    out.append(
        "lexfind through `liblexfind_api.so` (loaded by name), against the index a web crossword "
        "constructor keeps for its fill (`bench/filler_peer.h`): for each key length, the words "
        "of that length sorted by score (highest first, then by their letters, then by line: the "
        "library's order by score), and for each position and letter a bitset of them in 64-bit "
        "machine words; a position's letter set is the OR of its letters' bitsets (of the other "
        "letters', inverted, past 13), the positions ANDed most selective first, a block of 256 "
        "machine words at a time, in loops the compiler vectorises, the words left checked by "
        "their letters once they are few; the letters that fit by popcounts of the matching "
        "words with each letter's bitset (a machine word of few matches counted from its words' "
        "letters); a minimum score cuts each length's bitsets at the first word below it; the "
        "best k are the first k set bits. Its popcounts use the processor's instruction. Both "
        "take the same words: the bench writes each list's scored list (each word, `;`, its "
        "score: the 32-bit FNV-1a hash of the word's bytes mod 101, 0 to 100), lexfind opens it "
        "with scores and case folded, and the peer reads the same bytes the same way (a word's "
        "key its bytes a to z, A to Z as a to z, the rest passed over; a line without letters "
        "left out). The patterns: the crossword workload of `bench/crossword.h` (3,000 patterns "
        "like `%%a%%%e%`), in the richer syntax; for the sets, each `%` of it made a set of 3 "
        "to 20 letters that holds the letter of the word the pattern was drawn from "
        "(`[aeinst]`), as propagation leaves a grid.")
    out.append("")
    out.append(
        "Same answers: before any timing, every pattern of every case is run through both and "
        "compared, and the bench stops if one differs: the letters that fit, every count of "
        "every position and the total; the sets, the same lines (lexfind in the pattern's "
        "order, the peer in its own, compared as sets) and `lexfind_search_count` equal to the "
        "words listed; in the order by score and for the best, the same lines in the same "
        "order, with the same scores; and every line's score in lexfind as the rule gives it. "
        f"The peer's answers are checked against a plain scan of the keys on the first "
        f"{data['lists'][0].get('scan_checked', 300):,} patterns of each case too. Times: each "
        "side runs the whole workload, then the other, taking turns to go first, "
        f"{data['reps']} rounds; a figure is the median round's time a pattern, the ratio the "
        "median of the rounds' ratios (rounds side by side share the machine's speed of the "
        "moment). Instructions: each side's whole workload counted alone under callgrind "
        "(`filler_bench --count`), a pattern's mean, after a run that is not counted.")
    out.append("")
    out.append("| Word list | Case | patterns | words | lexfind | peer | lexfind / peer | target "
               "| met | lexfind instructions | peer instructions | ratio | same answers |")
    out.append("|---|---|---:|---:|---:|---:|---:|---|---|---:|---:|---:|---|")
    for l in data["lists"]:
        for c in l["cases"]:
            target = CASE_TARGETS.get(c["case"])
            ours = counted.get(f"{l['name']} {c['case']} lexfind")
            theirs = counted.get(f"{l['name']} {c['case']} peer")
            n = c["patterns"]
            text = CASE_TEXT[c["case"]].format(min_score=data["min_score"], best=data["best"])
            same = f"all {c['checked']:,}" if c["checked"] == n else "NO"
            out.append(
                f"| {l['name']} | {text} | {n:,} | {c['answered']:,} | "
                f"{fmt_time(c['lexfind_s'])} | {fmt_time(c['peer_s'])} | {c['ratio']:.2f}x | "
                f"≤ {target}x | {mark(c['ratio'] <= target)} | "
                f"{f'{ours / n:,.0f}' if ours else '–'} | "
                f"{f'{theirs / n:,.0f}' if theirs else '–'} | "
                f"{f'{ours / theirs:.2f}' if ours and theirs else '–'} | {same} |")
    out.append("")
    out.append(
        "`words`: in all, the words counted (the letters that fit), listed (the sets) or kept "
        "(the best). The peer's index: "
        + ", ".join(f"{l['name']} {mib(l['peer_bytes'])} over {l['keyed']:,} words"
                    for l in data["lists"]) + ".")
    out.append("")

    out.append("### Opening a scored list, and what scores cost")
    out.append("")
    out.append(
        "Each open in a fresh process of its own, as a host opens its list at start-up, the kinds "
        f"taking turns, {data.get('open_reps', data['reps'])} of each: the scored list with scores "
        "and case folded (`lexfind_list_open_with`, `LEXFIND_OPEN_SCORED | "
        "LEXFIND_OPEN_FOLD_CASE`), the list it was made from with case folded and no scores, and "
        "the list through `lexfind_list_open` in this build and in the build before scored lists"
        + (f" (commit {args.before})" if args.before else "") + ". Memory: the bench has measured "
        "a load's memory as the peak of its process (VmHWM), given here too; what a list holds is "
        "the heap the open leaves in use (malloc's bytes in use, before and after the call: the "
        "file's bytes, freed on the way, are not in it). The time is the median open, the ratio "
        "the median of each round's scored open against the one without scores; instructions "
        "counted under callgrind, one open each. Targets: the scored open at most "
        f"{OPEN_TARGET}x the time of the one without scores; scores at most "
        f"{SCORE_BYTES_TARGET} bytes a word; a list without scores no more memory than before "
        f"them (within {NOTHING_BYTES:,} bytes for the whole list).")
    out.append("")
    out.append("| Word list | words | open, scored | without scores | scored / without | met "
               "| instructions, scored | without | ratio | heap held, scored | without scores "
               "| scores, bytes a word | met | peak, scored | without | `lexfind_list_open`: heap "
               "held | before scores | more | met |")
    out.append("|---|---:|---:|---:|---:|---|---:|---:|---:|---:|---:|---:|---|---:|---:|---:|"
               "---:|---:|---|")
    for l in data["lists"]:
        o = l["open"]
        scored, plain, basic = o["scored"], o["plain"], o["basic"]
        before = o.get("basic_before")
        per_word = (scored["heap_bytes"] - plain["heap_bytes"]) / scored["words"]
        ours = counted.get(f"{l['name']} open scored")
        theirs = counted.get(f"{l['name']} open plain")
        more = basic["heap_bytes"] - before["heap_bytes"] if before else None
        out.append(
            f"| {l['name']} | {scored['words']:,} | {fmt_time(scored['seconds'])} | "
            f"{fmt_time(plain['seconds'])} | {o['ratio']:.2f}x | "
            f"{mark(o['ratio'] <= OPEN_TARGET)} | "
            f"{f'{ours:,}' if ours else '–'} | {f'{theirs:,}' if theirs else '–'} | "
            f"{f'{ours / theirs:.3f}' if ours and theirs else '–'} | "
            f"{mib(scored['heap_bytes'])} | {mib(plain['heap_bytes'])} | {per_word:.2f} | "
            f"{mark(per_word <= SCORE_BYTES_TARGET)} | {scored['hwm_kib'] / 1024:.0f} MiB | "
            f"{plain['hwm_kib'] / 1024:.0f} MiB | {mib(basic['heap_bytes'])} | "
            f"{mib(before['heap_bytes']) if before else 'not built'} | "
            f"{f'{more:+,.0f} B' if before else '–'} | "
            f"{mark(more <= NOTHING_BYTES) if before else '–'} |")
    out.append("")

    if pythons:
        out.append("### From Python")
        out.append("")
        out.append(
            "`bench/python_letters.py`: the package (`packaging/python`) on the same scored list, "
            "opened with scores and case folded, the letters that fit each pattern of the "
            "workload through it (`WordList.letters(pattern, extended=True)`), against what a "
            "host does without them: `WordList.find(pattern, extended=True)` (bytes in, bytes "
            "out), each word's letters taken by `bytes.translate` and counted a position at a "
            "time (a `collections.Counter` of each column of `zip(*keys)`). Both checked equal "
            "on every pattern first; rounds taking turns, medians, the ratio the median of the "
            "rounds'. Through the compiled module and through ctypes (`LEXFIND_CTYPES=1`). "
            f"Target: the letters at least {PYTHON_SPEEDUP}x faster.")
        out.append("")
        out.append("| Word list | package through | letters through | letters | host | faster "
                   "| met | same answers |")
        out.append("|---|---|---|---:|---:|---:|---|---|")
        for name, p in pythons:
            same = f"all {p['checked']:,}" if p["checked"] == p["patterns"] else "NO"
            out.append(
                f"| {name} | {p['path']} | {p['letters_through']} | {fmt_time(p['letters_s'])} | "
                f"{fmt_time(p['host_s'])} | {p['speedup']:.1f}x | "
                f"{mark(p['speedup'] >= PYTHON_SPEEDUP)} | {same} |")
        out.append("")
    if args.notes:
        out.append(args.notes.strip())
        out.append("")
    return "\n".join(out).rstrip("\n") + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("filler_json")
    parser.add_argument("docs")
    parser.add_argument("--counts")
    parser.add_argument("--python", nargs="*", default=[], metavar="NAME=JSON")
    parser.add_argument("--command", default="scripts/bench")
    parser.add_argument("--commit", default="unknown")
    parser.add_argument("--machine", default="unknown")
    parser.add_argument("--compiler", default="unknown")
    parser.add_argument("--before", default="")
    parser.add_argument("--notes", default="")
    args = parser.parse_args()
    with open(args.filler_json) as f:
        data = json.load(f)
    pythons = []
    for item in args.python:
        name, path = item.split("=", 1)
        with open(path) as f:
            pythons.append((name, json.load(f)))
    text = section(data, counts(args.counts), pythons, args)

    doc = ""
    if os.path.exists(args.docs):
        with open(args.docs, encoding="utf-8") as f:
            doc = f.read()
    start = doc.find("\n" + TITLE + "\n")
    if start < 0:
        doc = doc.rstrip("\n") + "\n\n" + text
    else:
        end = doc.find("\n## ", start + 1)
        doc = doc[:start + 1] + text + (doc[end:] if end >= 0 else "")
    with open(args.docs, "w", encoding="utf-8") as f:
        f.write(doc)


if __name__ == "__main__":
    main()
