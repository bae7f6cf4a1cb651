"""typing_user.py: a user's file, type-checked against the package's stubs with mypy --strict by
packaging/python/test.sh (never run). The lines marked "type: ignore" are what the types must
refuse: --strict includes --warn-unused-ignores, so the check fails when one of them passes."""
import array
import pathlib
from typing import List, Tuple

import lexfind


def use() -> int:
    with lexfind.WordList("/usr/share/dict/american-english") as words:
        as_text: List[str] = words.find("c%t")
        as_bytes: List[bytes] = words.find(b"c%t")
        from_view: List[bytes] = words.find(memoryview(b"c%t")) + words.find(bytearray(b"c%t"))
        total: int = words.count("c%t") + words.count(b"c%t") + len(words)
        closed: bool = words.closed
        lines: List[str] = list(words)
        present: bool = "cat" in words and b"cat" in words
        words.find(42)  # type: ignore[call-overload]
        wrong: List[str] = words.find(b"c%t")  # type: ignore[assignment]
        words.count(None)  # type: ignore[arg-type]
    in_memory: lexfind.WordList = lexfind.WordList.from_bytes(bytearray(b"cat\n"))
    lexfind.WordList.from_bytes("cat\n")  # type: ignore[arg-type]
    lexfind.WordList.from_bytes(array.array("b", b"cat\n")).close()
    lexfind.WordList(pathlib.Path("words.txt")).close()
    lexfind.WordList(b"words.txt").close()
    lexfind.WordList(42)  # type: ignore[arg-type]
    scored = lexfind.WordList("scored.txt", scored=True, separator="\t", default_score=0,
                              fold_case=True, eager_strings=True)
    by_bytes = lexfind.WordList.from_bytes(b"cat;1\n", scored=True, separator=b"|")
    lexfind.WordList.from_bytes(b"cat\n", eager_strings=True, separator=124).close()
    lexfind.WordList("scored.txt", separator=3.5)  # type: ignore[arg-type]
    lexfind.WordList("scored.txt", default_score="0")  # type: ignore[arg-type]
    used = lexfind.Lines([1, 2])
    used.add(3)
    used.discard(1)
    used |= {7}
    held: bool = 3 in used and len(used) == 3
    sorted_lines: List[int] = list(used)
    used.add("3")  # type: ignore[arg-type]
    best: List[str] = scored.find("c%t", by_score=True, limit=3, min_score=1, exclude=used)
    rich: List[bytes] = scored.find(b"[bc]at", extended=True, limit=None, min_score=None)
    many: int = scored.count("c%t", exclude=used) + by_bytes.count(b"*", extended=True)
    lines_of: List[int] = scored.find_lines("c%t", exclude=None)
    pairs: List[Tuple[str, int]] = scored.find_scored("c%t", by_score=True)
    raw_pairs: List[Tuple[bytes, int]] = scored.find_scored(bytearray(b"c%t"))
    fit: lexfind.Letters = scored.letters("c%t", exclude=used)
    counts: List[List[int]] = fit.counts
    fitting: str = fit.at(1)
    counted, listed = fit
    one: int = scored.score(0) + fit.total + counted[0][0] + listed
    word: str = scored.word(0)
    has_scores: bool = scored.scored
    scored.find("c%t", exclude={1})  # type: ignore[call-overload]
    scored.find("c%t", colour=1)  # type: ignore[call-overload]
    scored.count("c%t", limit="3")  # type: ignore[arg-type]
    scored.letters("c%t", exclude=[1])  # type: ignore[arg-type]
    wrong_pairs: List[Tuple[str, int]] = scored.find_scored(b"c%t")  # type: ignore[assignment]
    scored.find("c%t", True)  # type: ignore[call-overload]
    print(held, sorted_lines, best, rich, many, lines_of, pairs, raw_pairs, counts, fitting, one,
          word, has_scores, wrong_pairs)
    lx = lexfind.Lexfind()
    loaded: bool = lx.load(pathlib.Path("words.txt"))
    first: List[str] = lx.find("c%t")
    version: str = lexfind.__version__
    print(as_text, as_bytes, from_view, total, closed, lines, present, wrong, in_memory, loaded, first, version)
    return lexfind.main(["lexfind", "words.txt", "c%t"])
