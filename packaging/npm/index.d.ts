// lexfind: word-pattern queries against a word list, in WebAssembly.
//
// made by scripts/sync-docs from include/lexfind_api.h: edit there
// Patterns. A pattern is bytes, and each byte means:
//
//   `a` to `z`             that letter
//   `%`                    any one letter
//   `*` as the last byte   the match may run on to the end of the word
//   `*` as the first byte  the match may begin at any letter of the word
//   any other byte         ignored: uppercase letters, digits, an inner `*`, a NUL byte inside a
//                          pattern given with its length
//
// Only the letters a to z of a word take part, on the word's side as on the pattern's: the word
// `ca-t` is found by `cat` (and `ca-t` finds `cat`), and a word whose first byte is not a letter
// (`Cats`, `3d`) is found only through a pattern with a leading `*`. For example:
//
//   `cat`, `c%t`  the words whose letters are exactly that (c, any one letter, t)
//   `ca*`         the words that begin with ca
//   `*ing`        the words that end with ing
//   `*an*`        the words that contain an (once per place it begins, repeats next to each other
//                 dropped)
//   `*`, `**`     every word whose first byte is a letter
//
// Order of results: by the number of letters of the part of the word that matched (for `ca*` the
// whole word; for `*an*` the part from the match to the end), then alphabetically by that part,
// then by position in the word list.
// end of what scripts/sync-docs makes

// The types of the host (WebAssembly, Response, URL, Symbol.dispose) are taken from the
// compiler's libraries where they declare them (lib "dom", "webworker", "esnext.disposable",
// @types/node) and left out where they do not, so that these types compile under lib "es2022"
// alone: each is looked up on globalThis (or SymbolConstructor), never named.

type HostWasmModule = typeof globalThis extends { WebAssembly: { Module: { prototype: infer M } } }
  ? M : never;
type HostWasmMemory = typeof globalThis extends { WebAssembly: { Memory: { prototype: infer M } } }
  ? M : never;
type HostResponse = typeof globalThis extends { Response: { prototype: infer R } } ? R : never;
type HostUrl = typeof globalThis extends { URL: { prototype: infer U } } ? U : never;
type DisposeSymbol = SymbolConstructor extends { readonly dispose: infer K extends symbol } ? K : never;

declare const compiledModule: unique symbol;

/**
 * A compiled `WebAssembly.Module`: the host's type where the compiler's libraries declare
 * WebAssembly (lib "dom" or "webworker"); elsewhere a type of its own, which only
 * {@link LexfindModule.module} gives.
 */
export type WasmModule = [HostWasmModule] extends [never]
  ? { readonly [compiledModule]: true }
  : HostWasmModule & object;

/** A `WebAssembly.Memory`: the host's type where the compiler's libraries declare it. */
export type WasmMemory = [HostWasmMemory] extends [never]
  ? { readonly buffer: ArrayBuffer; grow(pages: number): number }
  : HostWasmMemory;

/**
 * `[Symbol.dispose](): void` where the compiler's libraries declare `Symbol.dispose` (lib
 * "esnext.disposable", or "esnext"), so that `using list = lexfind.wordList(bytes)` compiles;
 * nothing where they do not.
 */
export type Disposal = { [K in DisposeSymbol]: () => void };

/** Bytes as `fetch`, `fs.readFile` and `TextEncoder` give them. */
export type Bytes = Uint8Array | ArrayBuffer | ArrayBufferView;

/**
 * Where `lexfind.wasm` comes from, when not from beside the package's module (the default:
 * `new URL("./lexfind.wasm", import.meta.url)` in a browser, the package folder in Node):
 * the compiled module (e.g. `lexfind.module` of another instance, sent to a worker), its bytes,
 * a `Response` (or a promise of one, as `fetch` gives), or a URL. In Node a string is a file
 * path; elsewhere it is a URL.
 */
export type WasmSource =
  | WasmModule
  | Bytes
  | HostResponse
  | PromiseLike<HostResponse | Bytes | WasmModule>
  | HostUrl
  | string;

export interface LoadOptions {
  /** Where `lexfind.wasm` comes from; see {@link WasmSource}. */
  wasm?: WasmSource;
}

/**
 * How a word list's lines become words: {@link LexfindModule.wordList} and
 * {@link LexfindModule.openWordList} take these. A name that is none of these throws `ARGUMENT`
 * (a `TypeError`).
 */
export interface OpenOptions {
  /**
   * Each line is a word, a separator and a score: a line whose text after its last separator is
   * a signed 32-bit integer (`-`, `+` or neither, then the digits 0 to 9 and nothing else) is the
   * word before that separator, with that score (`cat;50` is `cat` with 50, `rock;n;roll;9` is
   * `rock;n;roll` with 9). Any other line (`cat`, `cat;`, `cat;x`, an empty line) is a word of its
   * own, whole, with `defaultScore`; without one the load throws `SCORE`, with the line in
   * {@link LexfindError.line}. Scores take 2 bytes a word where every score fits in 16 bits, 4
   * where one does not. Default `false`.
   */
  scored?: boolean;
  /**
   * A scored list's separator instead of `";"`: one ASCII character (`"\t"`, `" "`, `","`) or a
   * byte's number (0 to 255), any byte but LF, CR and the letters a to z (`ARGUMENT` else).
   * Needs `scored`.
   */
  separator?: string | number;
  /** The score of a scored list's line that has none (a 32-bit integer). Needs `scored`. */
  defaultScore?: number | null;
  /**
   * A to Z are the letters a to z, in the list and in every pattern searched on it, in both
   * syntaxes: `Cat` is found by `cat` (and by `CAT`), and listed as `Cat`. Default `false`.
   */
  foldCase?: boolean;
}

/**
 * The options of a search: {@link WordList.find}, `findBytes`, `findLines`, `findScored`, `count`
 * and `letters` take these. A search lists the words the pattern lists, leaves out those under
 * `minScore` and those on the lines of `exclude`, orders them, and keeps the first `limit`. A name
 * that is none of these throws `ARGUMENT` (a `TypeError`); a number out of range `ARGUMENT` (a
 * `RangeError`). Without options (`undefined`, or anything that is not an object, as `Array.prototype.map`
 * passes an index there), a search costs what it always has.
 */
export interface SearchOptions {
  /**
   * The richer syntax: the pattern matches a word's letters whole, from the first letter to the
   * last, whatever bytes stand before them, and each byte means: `a` to `z` (and `A` to `Z`) that
   * letter; `%`, `?`, `.` any one letter; `[abc]`, `[a-e]`, `[a-cx]` one of these letters;
   * `[^abc]`, `[!abc]` any letter but these; `@` a vowel (a e i o u); `#` a consonant; `*` any
   * number of letters, none included, anywhere and more than once. Any other byte, a `[` never
   * closed, a range that runs backwards (`[e-a]`) and a set that holds no letter (`[^a-z]`, `[]`)
   * throw a `PATTERN_...` error with the byte offset of the fault. Order: by the number of
   * letters of the word, then alphabetically by them, then by line; a word with no letters is
   * never listed, and a line at most once. Default `false`: the patterns at the top of this file.
   */
  extended?: boolean;
  /** Leaves out the words whose score is below this (a 32-bit integer): a scored list only. */
  minScore?: number | null;
  /** Highest score first, ties in the pattern's own order: a scored list only. Default `false`. */
  byScore?: boolean;
  /**
   * Keeps the first `limit` words of the order (0 or more; `Infinity`, `null` or none for all).
   * In the pattern's own order the first ones are found without listing the rest.
   */
  limit?: number | null;
  /** Leaves out the words on these lines: a set made by {@link LexfindModule.lines}. */
  exclude?: Lines | null;
}

/** The words of a search and, beside them, the score of each (`scores[i]` is `words[i]`'s). */
export interface ScoredWords {
  words: string[];
  scores: Int32Array;
}

/**
 * A new instance of lexfind's WebAssembly module, with its own memory. Compiling a module is
 * asynchronous in a browser, so this is the way in everywhere:
 *
 * ```js
 * import { loadLexfind } from "lexfind";
 * const lexfind = await loadLexfind();
 * const list = lexfind.wordList(await (await fetch("/words.txt")).arrayBuffer());
 * list.find("c%t");   // ["cat", "cot", "cut"]
 * list.free();
 * ```
 *
 * The module is compiled once per page, worker or process and instantiated anew for each call;
 * each worker loads its own. Rejects with a {@link LexfindError}: `NOT_FOUND` (an HTTP error) or
 * `READ` when `lexfind.wasm` cannot be fetched or read, `ARGUMENT` when what came is not
 * lexfind.wasm (or `options` is not an object), `MEMORY` when no instance fits.
 */
export function loadLexfind(options?: LoadOptions): Promise<LexfindModule>;

/**
 * The same at once, in Node.js only (and Electron's main process): `options.wasm` may then be a
 * `WebAssembly.Module`, bytes, a path or a `file:` URL. Elsewhere it throws.
 */
export function loadLexfindSync(options?: LoadOptions): LexfindModule;

/**
 * One instance of the module. Word lists belong to the instance they were loaded in, and an
 * instance to its thread: sending one to another thread (`postMessage`, `structuredClone`)
 * throws a {@link LexfindError} with code `CLONE`; send {@link LexfindModule.module} instead.
 */
export class LexfindModule {
  private constructor();
  /** The library's version, "major.minor.patch". */
  readonly version: string;
  /** The compiled module, to send to a worker for its own `loadLexfind({ wasm })`. */
  readonly module: WasmModule;
  /**
   * The instance's exports: the C interfaces themselves, for a host that calls them directly:
   * the handle-based one (`lexfind_list_from_bytes`, `lexfind_find`, `lexfind_results_text`, ...;
   * lexfind_api.h in the library's sources) and the four exports of the native DLL (`lx_load`,
   * `lx_find`, `lx_get_result_count`, `lx_get_result`), with `malloc`, `free` and `memory`.
   * Pointers are numbers (read them with `>>> 0`); strings go in as NUL-terminated bytes placed
   * with `malloc`. In Node `lx_load` and `lexfind_list_open` read files; elsewhere they find none.
   */
  readonly exports: LexfindExports;
  /**
   * A word list from its bytes (copied: the caller may reuse them). Every LF-ended line is a
   * word, empty lines included; CR bytes are dropped wherever they stand (CRLF files work); the
   * bytes after the last LF are not a word. Other bytes stay in the word as they are, but only
   * the letters a to z are indexed. With `options`, a line may be a word and a score, and A to Z
   * may be letters too: see {@link OpenOptions}.
   *
   * ```js
   * const scored = lexfind.wordList(bytes, { scored: true, defaultScore: 0, foldCase: true });
   * ```
   *
   * Throws a {@link LexfindError}: `MEMORY` when the list's index would take more than a load may
   * (a quarter of the module's 4 GiB), or the memory could not grow; `TOO_LARGE` for 4 GiB or
   * more; `SCORE` for a scored list's line without a score, and no `defaultScore`; `ARGUMENT`
   * (also a `TypeError`) when `bytes` is not bytes, a string included, or bytes whose
   * `ArrayBuffer` was transferred to another thread, or for options it cannot take.
   */
  wordList(bytes: Bytes, options?: OpenOptions): WordList;
  /**
   * A word list from the file at `path`, read by the library as the native one reads it: the
   * file is measured and must end where it was measured to end, so a directory, a FIFO or a file
   * under /proc is refused. Node.js only. Throws a {@link LexfindError}: `NOT_FOUND`, `ACCESS`,
   * `DIRECTORY`, `READ` (not read in full), `TOO_LARGE`, `MEMORY`, `SCORE` (see
   * {@link OpenOptions.scored}), or `ARGUMENT`.
   */
  openWordList(path: string | HostUrl | Uint8Array, options?: OpenOptions): WordList;
  /**
   * A new set of lines for the searches of this instance's lists to leave out (the option
   * `exclude`), holding `lines` to begin with (an array, a `Uint32Array` from `findLines`...).
   */
  lines(lines?: Iterable<number>): Lines;
}

/**
 * The exports of an instance: the C interfaces, their pointers and sizes as numbers (32-bit; read
 * a pointer with `>>> 0`), their strings NUL-terminated bytes in `memory`. Other exports of the
 * module are there too, as the platform gives them.
 */
export interface LexfindExports {
  readonly memory: WasmMemory;
  malloc(size: number): number;
  free(pointer: number): void;
  lexfind_version(): number;
  lexfind_status_text(status: number): number;
  lexfind_list_open(path: number, list: number): number;
  lexfind_list_from_bytes(bytes: number, size: number, list: number): number;
  lexfind_list_size(list: number): number;
  lexfind_list_word(list: number, line: number, length: number): number;
  lexfind_list_close(list: number): void;
  lexfind_results_create(results: number): number;
  lexfind_results_free(results: number): void;
  lexfind_find(list: number, pattern: number, length: number, results: number): number;
  lexfind_count(list: number, pattern: number, length: number, count: number): number;
  lexfind_results_count(results: number): number;
  lexfind_results_word(results: number, index: number, length: number): number;
  lexfind_results_words(results: number, words: number, count: number): number;
  lexfind_results_lines(results: number, lines: number, count: number): number;
  lexfind_results_text(results: number, text: number, offsets: number, count: number): number;
  lexfind_list_open_with(path: number, options: number, separator: number, defaultScore: number,
    list: number, failedLine: number): number;
  lexfind_list_from_bytes_with(bytes: number, size: number, options: number, separator: number,
    defaultScore: number, list: number, failedLine: number): number;
  lexfind_list_has_scores(list: number): number;
  lexfind_list_score(list: number, line: number, score: number): number;
  lexfind_query_create(query: number): number;
  lexfind_query_free(query: number): void;
  lexfind_query_set_syntax(query: number, syntax: number): number;
  lexfind_query_set_order(query: number, order: number): number;
  lexfind_query_set_min_score(query: number, hasMinimum: number, score: number): number;
  lexfind_query_set_limit(query: number, limit: number): number;
  lexfind_query_set_excluded(query: number, lines: number): number;
  lexfind_lines_create(lines: number): number;
  lexfind_lines_free(lines: number): void;
  lexfind_lines_add(lines: number, line: number): number;
  lexfind_lines_remove(lines: number, line: number): number;
  lexfind_lines_clear(lines: number): number;
  lexfind_lines_count(lines: number): number;
  lexfind_search(list: number, pattern: number, length: number, query: number, results: number,
    errorOffset: number): number;
  lexfind_search_count(list: number, pattern: number, length: number, query: number,
    count: number, errorOffset: number): number;
  lexfind_letters(list: number, pattern: number, length: number, query: number, results: number,
    errorOffset: number): number;
  lexfind_results_letters(results: number, counts: number, positions: number, total: number): number;
  lexfind_results_scores(results: number, scores: number, count: number): number;
  /** 1 when the list at `path` was loaded, else 0. */
  lx_load(path: number): number;
  lx_find(pattern: number): number;
  lx_get_result_count(): number;
  lx_get_result(index: number): number;
  readonly [name: string]: unknown;
}

/**
 * A loaded word list. It holds memory in its module until {@link WordList.free} (or, as a safety
 * net, until the list is garbage-collected): free a list you are done with, as garbage
 * collection may come late or never. The module's memory itself does not shrink; a later list
 * reuses what a freed one gave back. It also keeps the string of each word that
 * {@link WordList.find} has listed, one a line, until it is freed or collected.
 *
 * A list belongs to the thread that loaded it: sending it to another (`postMessage`,
 * `structuredClone`) throws a {@link LexfindError} with code `CLONE`. Send the list's bytes there
 * instead, and load them in that thread's own instance.
 */
export interface WordList extends Disposal {}
export class WordList {
  private constructor();
  /** The number of words (lines) in the list. */
  readonly size: number;
  /** Whether the list was opened with scores ({@link OpenOptions.scored}). */
  readonly scored: boolean;
  /**
   * The words `pattern` lists, in order (see the top of this file, and
   * {@link SearchOptions.extended} for the richer syntax). A string pattern is taken as its UTF-8
   * bytes. The words are decoded as UTF-8; a byte sequence that is not valid UTF-8 becomes U+FFFD
   * (one for each maximal invalid sequence, as `TextDecoder` does), so the bytes of a list in
   * Latin-1 are lost: {@link WordList.findBytes} gives them as they stand. A word's string is made
   * the first time a search lists it and kept by the list for later searches. Throws a
   * {@link LexfindError}: `MEMORY` when the results do not fit; `FREED` after `free()`;
   * `ARGUMENT` for a pattern that is neither a string nor bytes, or options the search cannot
   * take; `NO_SCORES` for `minScore` or `byScore` on a list without scores; `PATTERN_BYTE`,
   * `PATTERN_SET`, `PATTERN_RANGE` or `PATTERN_EMPTY` (with `offset` and `pattern`) for a pattern
   * the richer syntax refuses.
   */
  find(pattern: string | Uint8Array, options?: SearchOptions): string[];
  /** The same words as their bytes, as they stand in the list (views into one copy). */
  findBytes(pattern: string | Uint8Array, options?: SearchOptions): Uint8Array[];
  /**
   * The line of each word `find` lists, in the same order (0 for the first line of the list,
   * every line counted): what {@link WordList.score}, {@link WordList.word} and
   * {@link Lines.add} take.
   */
  findLines(pattern: string | Uint8Array, options?: SearchOptions): Uint32Array;
  /**
   * The words `find` lists and, beside them, their scores: a list opened with scores only
   * (`NO_SCORES` else).
   */
  findScored(pattern: string | Uint8Array, options?: SearchOptions): ScoredWords;
  /** How many words `find(pattern, options)` would give, without making them. */
  count(pattern: string | Uint8Array, options?: SearchOptions): number;
  /**
   * The letters that fit: for a pattern without `*` (`PATTERN_STAR`, with its `offset`, else),
   * for each of its positions (each letter and `%`, and in the richer syntax each set and class)
   * and each letter a to z, how many of the words `find(pattern, options)` lists have that letter
   * there, answered from the index without listing them. `extended`, `minScore` and `exclude`
   * change which words count; `limit` and `byScore` take no part.
   */
  letters(pattern: string | Uint8Array, options?: SearchOptions): Letters;
  /** The score of the word on `line` (`NO_SCORES` on a list without; `ARGUMENT` past the end). */
  score(line: number): number;
  /** The word on `line`, the string `find` gives for it (`ARGUMENT`, a `RangeError`, past the end). */
  word(line: number): string;
  /** The word on `line` as its bytes, as they stand in the list (a copy). */
  wordBytes(line: number): Uint8Array;
  /**
   * Gives the list's memory back to its module; a freed list throws `FREED` when used. Where the
   * runtime has `Symbol.dispose`, the list has it too, so `using list = lexfind.wordList(...)`
   * frees it at the end of the block (declared where the compiler's libraries declare
   * `Symbol.dispose`: see {@link Disposal}).
   */
  free(): void;
  /** The same as {@link WordList.free}. */
  dispose(): void;
}

/**
 * The letters that fit a pattern ({@link WordList.letters}): for each of its positions, from 0,
 * how many of the words it lists have each letter a to z there. Plain data: it may be kept,
 * changed, or sent to another thread (as an object of its three properties).
 *
 * ```js
 * const fit = list.letters("c%t");   // cat, cot, cut
 * fit.total;                          // 3
 * fit.at(1);                          // "aou"
 * fit.row(1)[0];                      // 1: one word has an a in the middle
 * fit.counts[26 * 1 + 14];            // 1: position 1, the letter o
 * ```
 */
export class Letters {
  private constructor();
  /** `positions` rows of 26 counts, one after the other: row p, column x is the letter "a" + x at p. */
  readonly counts: Uint32Array;
  /** The pattern's positions: its letters, `%` and, in the richer syntax, its sets and classes. */
  readonly positions: number;
  /** How many words fit in all. */
  readonly total: number;
  /** The 26 counts of `position`: a view into `counts`. */
  row(position: number): Uint32Array;
  /** The letters some word has at `position`, in alphabetical order: `"aou"`. */
  at(position: number): string;
  /** The counts as an array of rows, each an array of 26 numbers. */
  toArray(): number[][];
}

/**
 * A set of lines of a list (0 first, as {@link WordList.findLines} counts them) that searches
 * leave out (the option `exclude`), made by {@link LexfindModule.lines}. It is the caller's to
 * change between searches, as a `Set` of numbers: a crossword filler adds the line of each word it
 * places and deletes it when it takes the word back, so that no word fills two slots. It serves
 * every list of its instance (`ARGUMENT` with another instance's), holds memory in its module
 * until {@link Lines.free} (or until it is garbage-collected), and throws `CLONE` when sent to
 * another thread: send `[...lines]` instead. Leaving lines out costs in proportion to the words
 * the pattern lists, however few lines the set holds.
 */
export interface Lines extends Disposal {}
export class Lines implements Iterable<number> {
  private constructor();
  /** How many lines the set holds. */
  readonly size: number;
  /** Whether the set holds `line`. */
  has(line: number): boolean;
  /** Adds `line` (a whole number, 0 to 2^32 - 1; `ARGUMENT` else); one held is no change. */
  add(line: number): this;
  /** Takes `line` out: `true` when the set held it. */
  delete(line: number): boolean;
  /** Empties the set. */
  clear(): void;
  /** The lines, in the order they were added. */
  values(): IterableIterator<number>;
  [Symbol.iterator](): IterableIterator<number>;
  /** Gives the set's memory back to its module; a freed set throws `FREED` when used. */
  free(): void;
  /** The same as {@link Lines.free}. */
  dispose(): void;
}

/**
 * What every call of the package throws (or rejects with) on failure; `code` says why: `MEMORY`,
 * `TOO_LARGE`, `NOT_FOUND`, `ACCESS`, `DIRECTORY`, `READ`, `ARGUMENT` (also a `TypeError` where an
 * argument was of the wrong kind, a `RangeError` where a number was out of its range), `SCORE` (a
 * scored list's line without a score, and no default: see `line`), `NO_SCORES` (scores asked of a
 * list opened without them), `PATTERN_BYTE` (a byte that means nothing in the richer syntax),
 * `PATTERN_SET` (a `[` never closed), `PATTERN_RANGE` (a range that runs backwards, `[e-a]`),
 * `PATTERN_EMPTY` (a set that holds no letter, `[^a-z]`), `PATTERN_STAR` (a `*` where the
 * letters that fit take none), `FREED`, `CLONE` (a list, an instance, a set of lines or a
 * `Lexfind` object sent to another thread or cloned), or `ABORTED` (the module stopped after an
 * internal fault; load another). `cause` holds the platform's error underneath, where there is
 * one. After any error but `ABORTED` the module and its lists stay usable. `instanceof
 * LexfindError` holds for the errors of both copies of the package, the one `import` gives and
 * the one `require` gives.
 */
export class LexfindError extends Error {
  readonly code: string;
  /** `SCORE`: the line without a score, counted from 1. */
  readonly line?: number;
  /**
   * `PATTERN_...`: the byte offset of the fault in the pattern's bytes (its UTF-8 bytes for a
   * string: the index of its characters where they are ASCII).
   */
  readonly offset?: number;
  /** `PATTERN_...`: the pattern, as it was given. */
  readonly pattern?: string | Uint8Array;
}

/**
 * The class of earlier versions, kept for Node.js: one word list, which every `Lexfind` object
 * shares and a `load` replaces for all, held by one instance of the module in this thread. So the
 * list is per thread (and per copy of the package: `import` and `require` each have theirs): in a
 * worker thread `find` gives nothing until that thread loads a list, and a `Lexfind` object sent
 * to another thread throws a {@link LexfindError} with code `CLONE`. Synchronous: the module is
 * compiled by the first `new Lexfind()` of the thread.
 *
 * ```js
 * const { Lexfind } = require("lexfind");
 * const lx = new Lexfind();
 * if (!lx.load("/usr/share/dict/words")) throw new Error("cannot read the list");
 * lx.find("c%t");               // ["cat", "cot", "cut"]
 * lx.find(Buffer.from("c%t"));  // the same words as Buffers, their bytes as they stand
 * ```
 */
export class Lexfind {
  /** An argument (the native library's path, in earlier versions) is accepted and not used. */
  constructor(library?: string);
  /**
   * Reads the word list at `file` (a path, or a Buffer of the path's bytes). True when it was
   * read; on false the list loaded before stays in place.
   */
  load(file: string | Uint8Array): boolean;
  /**
   * The words `pattern` lists: strings for a string pattern (UTF-8, U+FFFD for bytes that are
   * not), Buffers for a Buffer or Uint8Array pattern. The pattern ends at its first NUL. Nothing
   * before the first successful load. Throws when memory ran out.
   */
  find(pattern: string): string[];
  /** Buffers (Node's Uint8Array), one for each word. */
  find(pattern: Uint8Array): Uint8Array[];
}

/**
 * The command line, as the package's bin (`npx lexfind`, `node index.cjs`) runs it: the arguments
 * after the program's name (`lexfind [OPTION...] WORDS [PATTERN...]`, every option of the
 * project's command-line hosts); prints on standard output and standard error, reads the patterns
 * from standard input when none are given, and gives the exit status (0, 1, or 2 for a command
 * line it cannot take). Node.js only.
 */
export function main(args: string[]): number;

/** The default export: the named exports in one object (and itself as `default`). */
export interface LexfindPackage {
  readonly Letters: typeof Letters;
  readonly Lexfind: typeof Lexfind;
  readonly LexfindError: typeof LexfindError;
  readonly LexfindModule: typeof LexfindModule;
  readonly Lines: typeof Lines;
  readonly WordList: typeof WordList;
  readonly loadLexfind: typeof loadLexfind;
  readonly loadLexfindSync: typeof loadLexfindSync;
  readonly main: typeof main;
  readonly default: LexfindPackage;
}

/**
 * `import lexfind from "lexfind"`: the named exports in one object, the same as
 * `require("lexfind")` gives in Node.
 */
declare const lexfind: LexfindPackage;
export default lexfind;
