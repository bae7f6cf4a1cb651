// types.mts: the package's types as an ES module sees them (tsc --strict, under every setting of
// types.mjs, lib "es2022" alone among them: nothing here needs the host's types, WebAssembly,
// Response, URL or TextEncoder). Nothing runs. Each line is a use the types must allow, with the
// type it must give; each after @ts-expect-error one they must refuse.
import lexfind, {
  Letters, LexfindError, Lines, loadLexfind, loadLexfindSync, type LexfindModule, type OpenOptions,
  type ScoredWords, type SearchOptions, type WasmModule, type WordList,
} from "lexfind";

const lx: LexfindModule = await loadLexfind();
const viaDefault: Promise<LexfindModule> = lexfind.loadLexfind({ wasm: lx.module });
const sync: LexfindModule = lexfind.loadLexfindSync({ wasm: new Uint8Array(0) });
const list: WordList = lx.wordList(new Uint8Array([99, 97, 116, 10]));
const fromBuffer: WordList = lx.wordList(new ArrayBuffer(4));
const words: string[] = list.find("c%t");
const bytes: Uint8Array[] = list.findBytes(new Uint8Array([42]));
const count: number = list.count("*an*") + list.size;
const version: string = lx.version;
const compiled: WasmModule = lx.module;
const fromModule: Promise<LexfindModule> = loadLexfind({ wasm: Promise.resolve(compiled) });
const fromPath: WordList = loadLexfindSync({ wasm: "lexfind.wasm" }).openWordList("/usr/share/dict/words");
const memory: ArrayBuffer = lx.exports.memory.buffer;
const at: number = lx.exports.malloc(16);
lx.exports.free(at);
const found: number = lx.exports.lexfind_find(0, at, 3, 0);
const searched: number = lx.exports.lexfind_search(0, at, 3, 0, 0, 0);
const undeclared: unknown = lx.exports.lexfind_no_such_call;
const opening: OpenOptions = { scored: true, separator: "\t", defaultScore: 0, foldCase: true };
const scored: WordList = lx.wordList(new Uint8Array(0), opening);
const scoredFromPath: WordList = lx.openWordList("scored.txt", { scored: true, separator: 9 });
const hasScores: boolean = scored.scored;
const used: Lines = lx.lines([0, 2]).add(3);
const search: SearchOptions = { extended: true, minScore: 10, byScore: true, limit: 5, exclude: used };
const withOptions: string[] = scored.find("c[ao]t", search);
const bytesWithOptions: Uint8Array[] = scored.findBytes("c%t", { limit: null, minScore: null });
const lines: Uint32Array = scored.findLines("c%t", { exclude: null });
const pairs: ScoredWords = scored.findScored("c%t", { byScore: true });
const firstScore: number = pairs.scores[0] + scored.score(lines[0]);
const firstWord: string = pairs.words[0] + scored.word(0);
const wordBytes: Uint8Array = scored.wordBytes(0);
const counted: number = scored.count("c%t", { limit: Infinity });
const fit: Letters = scored.letters("c%t", { minScore: 1 });
const row: Uint32Array = fit.row(1);
const fitting: string = fit.at(1);
const table: number[][] = fit.toArray();
const sizes: number = fit.positions + fit.total + fit.counts[0] + used.size;
const held: boolean = used.has(2) && used.delete(2);
const each: number[] = [...used];
used.clear();
used.free();
list.free();
try {
  fromPath.dispose();
} catch (error) {
  if (error instanceof LexfindError) {
    const code: string = error.code;
    const cause: unknown = error.cause;
    const line: number | undefined = error.line;
    const offset: number | undefined = error.offset;
    const pattern: string | Uint8Array | undefined = error.pattern;
    void [code, cause, line, offset, pattern];
  }
}

// @ts-expect-error a pattern is a string or bytes
list.find(42);
// @ts-expect-error a word list is bytes, not text
lx.wordList("cat\n");
// @ts-expect-error the option wasm is not a number
void loadLexfind({ wasm: 42 });
// @ts-expect-error the exports' functions take numbers
lx.exports.malloc("16");
// @ts-expect-error a list has no method of that name
list.search("c%t");
// @ts-expect-error the options of a search have no such name
list.find("c%t", { minscore: 3 });
// @ts-expect-error limit is a number
list.find("c%t", { limit: "5" });
// @ts-expect-error exclude is a set of lines, not an array
list.count("c%t", { exclude: [1, 2] });
// @ts-expect-error the options of a list have no such name
lx.wordList(new Uint8Array(0), { scores: true });
// @ts-expect-error a set of lines is made by the module, not with new
void new Lines();
// @ts-expect-error the letters' counts are read-only
fit.total = 3;

export {
  viaDefault, sync, fromBuffer, words, bytes, count, version, fromModule, memory, found, searched, undeclared,
  scoredFromPath, hasScores, withOptions, bytesWithOptions, firstScore, firstWord, wordBytes,
  counted, row, fitting, table, sizes, held, each,
};
