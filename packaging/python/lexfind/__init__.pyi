# Types of the package lexfind, for type checkers and editors; the docstrings are in __init__.py.
# packaging/python/test.sh checks them against the installed package (mypy's stubtest) and
# type-checks a user's file with them (mypy --strict).
import os
from types import TracebackType
from typing import (Iterable, Iterator, List, MutableSet, NamedTuple, Optional, Sequence, Tuple,
                    Type, TypeVar, Union, overload)

from _typeshed import ReadableBuffer

__all__ = ["WordList", "Lines", "Letters", "Lexfind", "main", "__version__"]

__version__: str

# Any object with the buffer protocol, as the docs say: bytes, bytearray, memoryview, array, mmap...
_BytesLike = ReadableBuffer
_Path = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]
_Pattern = Union[str, _BytesLike]
# A scored list's separator: one ASCII character, one byte, or a byte's number.
_Separator = Union[str, bytes, int]
_Self = TypeVar("_Self", bound="WordList")

class Letters(NamedTuple):
    counts: List[List[int]]
    total: int
    def at(self, position: int) -> str: ...

class Lines(MutableSet[int]):
    def __init__(self, lines: Iterable[int] = ...) -> None: ...
    def add(self, line: int) -> None: ...
    def discard(self, line: int) -> None: ...
    def __contains__(self, line: object) -> bool: ...
    def __iter__(self) -> Iterator[int]: ...
    def __len__(self) -> int: ...

# The options of a search are keyword-only (find and count take them as **options at run time,
# which costs a call without options less).
class WordList:
    def __init__(
        self,
        path: _Path,
        *,
        scored: bool = ...,
        separator: _Separator = ...,
        default_score: Optional[int] = ...,
        fold_case: bool = ...,
        eager_strings: bool = ...,
    ) -> None: ...
    @classmethod
    def from_bytes(
        cls: Type[_Self],
        data: _BytesLike,
        *,
        scored: bool = ...,
        separator: _Separator = ...,
        default_score: Optional[int] = ...,
        fold_case: bool = ...,
        eager_strings: bool = ...,
    ) -> _Self: ...
    @overload
    def find(
        self,
        pattern: str,
        *,
        extended: bool = ...,
        min_score: Optional[int] = ...,
        by_score: bool = ...,
        limit: Optional[int] = ...,
        exclude: Optional[Lines] = ...,
    ) -> List[str]: ...
    @overload
    def find(
        self,
        pattern: _BytesLike,
        *,
        extended: bool = ...,
        min_score: Optional[int] = ...,
        by_score: bool = ...,
        limit: Optional[int] = ...,
        exclude: Optional[Lines] = ...,
    ) -> List[bytes]: ...
    def count(
        self,
        pattern: _Pattern,
        *,
        extended: bool = ...,
        min_score: Optional[int] = ...,
        by_score: bool = ...,
        limit: Optional[int] = ...,
        exclude: Optional[Lines] = ...,
    ) -> int: ...
    def find_lines(
        self,
        pattern: _Pattern,
        *,
        extended: bool = ...,
        min_score: Optional[int] = ...,
        by_score: bool = ...,
        limit: Optional[int] = ...,
        exclude: Optional[Lines] = ...,
    ) -> List[int]: ...
    @overload
    def find_scored(
        self,
        pattern: str,
        *,
        extended: bool = ...,
        min_score: Optional[int] = ...,
        by_score: bool = ...,
        limit: Optional[int] = ...,
        exclude: Optional[Lines] = ...,
    ) -> List[Tuple[str, int]]: ...
    @overload
    def find_scored(
        self,
        pattern: _BytesLike,
        *,
        extended: bool = ...,
        min_score: Optional[int] = ...,
        by_score: bool = ...,
        limit: Optional[int] = ...,
        exclude: Optional[Lines] = ...,
    ) -> List[Tuple[bytes, int]]: ...
    def letters(
        self,
        pattern: _Pattern,
        *,
        extended: bool = ...,
        min_score: Optional[int] = ...,
        by_score: bool = ...,
        limit: Optional[int] = ...,
        exclude: Optional[Lines] = ...,
    ) -> Letters: ...
    @property
    def scored(self) -> bool: ...
    def score(self, line: int) -> int: ...
    def word(self, line: int) -> str: ...
    def __len__(self) -> int: ...
    def __iter__(self) -> Iterator[str]: ...
    def __contains__(self, word: object) -> bool: ...
    def close(self) -> None: ...
    @property
    def closed(self) -> bool: ...
    def __enter__(self: _Self) -> _Self: ...
    def __exit__(
        self,
        exc_type: Optional[Type[BaseException]],
        exc_value: Optional[BaseException],
        traceback: Optional[TracebackType],
    ) -> None: ...

class Lexfind:
    def __init__(self, library: Optional[_Path] = ...) -> None: ...
    def load(self, path: _Path) -> bool: ...
    @overload
    def find(self, pattern: str) -> List[str]: ...
    @overload
    def find(self, pattern: _BytesLike) -> List[bytes]: ...

def main(argv: Optional[Sequence[str]] = ...) -> int: ...
