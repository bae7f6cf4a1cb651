"""typing_user.py: a user's file, type-checked against the package's stubs with mypy --strict by
packaging/python/test.sh (never run). The lines marked "type: ignore" are what the types must
refuse: --strict includes --warn-unused-ignores, so the check fails when one of them passes."""
import array
import pathlib
from typing import List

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
    lx = lexfind.Lexfind()
    loaded: bool = lx.load(pathlib.Path("words.txt"))
    first: List[str] = lx.find("c%t")
    version: str = lexfind.__version__
    print(as_text, as_bytes, from_view, total, closed, lines, present, wrong, in_memory, loaded, first, version)
    return lexfind.main(["lexfind", "words.txt", "c%t"])
