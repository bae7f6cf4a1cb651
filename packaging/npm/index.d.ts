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
  | WebAssembly.Module
  | Bytes
  | Response
  | PromiseLike<Response | Bytes | WebAssembly.Module>
  | URL
  | string;

export interface LoadOptions {
  /** Where `lexfind.wasm` comes from; see {@link WasmSource}. */
  wasm?: WasmSource;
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
 * each worker loads its own. Rejects with a {@link LexfindError} when `lexfind.wasm` cannot be
 * fetched or read.
 */
export function loadLexfind(options?: LoadOptions): Promise<LexfindModule>;

/**
 * The same at once, in Node.js only (and Electron's main process): `options.wasm` may then be a
 * `WebAssembly.Module`, bytes, a path or a `file:` URL. Elsewhere it throws.
 */
export function loadLexfindSync(options?: LoadOptions): LexfindModule;

/** One instance of the module. Word lists belong to the instance they were loaded in. */
export class LexfindModule {
  private constructor();
  /** The library's version, "major.minor.patch". */
  readonly version: string;
  /** The compiled module, to send to a worker for its own `loadLexfind({ wasm })`. */
  readonly module: WebAssembly.Module;
  /**
   * The instance's exports: the C interfaces themselves, for a host that calls them directly:
   * the handle-based one (`lexfind_list_from_bytes`, `lexfind_find`, `lexfind_results_text`, ...;
   * lexfind_api.h in the library's sources) and the four exports of the native DLL (`lx_load`,
   * `lx_find`, `lx_get_result_count`, `lx_get_result`), with `malloc`, `free` and `memory`.
   * Pointers are numbers (read them with `>>> 0`); strings go in as NUL-terminated bytes placed
   * with `malloc`. In Node `lx_load` and `lexfind_list_open` read files; elsewhere they find none.
   */
  readonly exports: WebAssembly.Exports;
  /**
   * A word list from its bytes (copied: the caller may reuse them). Every LF-ended line is a
   * word, empty lines included; CR bytes are dropped wherever they stand (CRLF files work); the
   * bytes after the last LF are not a word. Other bytes stay in the word as they are, but only
   * the letters a to z are indexed.
   *
   * Throws a {@link LexfindError}: `MEMORY` when the list's index would take more than a load may
   * (a quarter of the module's 4 GiB), or the memory could not grow; `TOO_LARGE` for 4 GiB or
   * more; `ARGUMENT` (a `TypeError`) when `bytes` is not bytes, a string included.
   */
  wordList(bytes: Bytes): WordList;
  /**
   * A word list from the file at `path`, read by the library as the native one reads it: the
   * file is measured and must end where it was measured to end, so a directory, a FIFO or a file
   * under /proc is refused. Node.js only. Throws a {@link LexfindError}: `NOT_FOUND`, `ACCESS`,
   * `DIRECTORY`, `READ` (not read in full), `TOO_LARGE`, `MEMORY`, or `ARGUMENT`.
   */
  openWordList(path: string | URL | Uint8Array): WordList;
}

/**
 * A loaded word list. It holds memory in its module until {@link WordList.free} (or, as a safety
 * net, until the list is garbage-collected): free a list you are done with, as garbage
 * collection may come late or never. The module's memory itself does not shrink; a later list
 * reuses what a freed one gave back. It also keeps the string of each word that
 * {@link WordList.find} has listed, one a line, until it is freed or collected.
 */
export class WordList {
  private constructor();
  /** The number of words (lines) in the list. */
  readonly size: number;
  /**
   * The words `pattern` lists, in order (see the top of this file). A string pattern is taken as
   * its UTF-8 bytes. The words are decoded as UTF-8; a byte sequence that is not valid UTF-8
   * becomes U+FFFD (one for each maximal invalid sequence, as `TextDecoder` does), so the bytes
   * of a list in Latin-1 are lost: {@link WordList.findBytes} gives them as they stand. A word's
   * string is made the first time a search lists it and kept by the list for later searches.
   * Throws a {@link LexfindError}: `MEMORY` when the results do not fit; `FREED` after `free()`;
   * `ARGUMENT` for a pattern that is neither a string nor bytes.
   */
  find(pattern: string | Uint8Array): string[];
  /** The same words as their bytes, as they stand in the list (views into one copy). */
  findBytes(pattern: string | Uint8Array): Uint8Array[];
  /** How many words `find(pattern)` would give, without making them. */
  count(pattern: string | Uint8Array): number;
  /**
   * Gives the list's memory back to its module; a freed list throws `FREED` when used. Where the
   * runtime has `Symbol.dispose`, the list has it too, so `using list = lexfind.wordList(...)`
   * frees it at the end of the block (not declared here, for compilers without that symbol).
   */
  free(): void;
  /** The same as {@link WordList.free}. */
  dispose(): void;
}

/**
 * What every call throws on failure; `code` says why: `MEMORY`, `TOO_LARGE`, `NOT_FOUND`,
 * `ACCESS`, `DIRECTORY`, `READ`, `ARGUMENT` (thrown as a `TypeError` where the argument was of the
 * wrong kind), `FREED`, or `ABORTED` (the module stopped after an internal fault; load another).
 * After any other error the module and its lists stay usable.
 */
export class LexfindError extends Error {
  readonly code: string;
}

/**
 * The class of earlier versions, kept for Node.js: one word list for the whole process, which
 * every `Lexfind` object shares and a `load` replaces for all. Synchronous: the module is
 * compiled by the first `new Lexfind()`.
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

/** `node index.cjs WORDS PATTERN...`: prints each pattern's words, one a line; the exit status. */
export function main(args: string[]): number;
