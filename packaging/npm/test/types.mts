// types.mts: the package's types as an ES module sees them (tsc --strict, under every setting of
// types.mjs, lib "es2022" alone among them: nothing here needs the host's types, WebAssembly,
// Response, URL or TextEncoder). Nothing runs. Each line is a use the types must allow, with the
// type it must give; each after @ts-expect-error one they must refuse.
import lexfind, {
  LexfindError, loadLexfind, loadLexfindSync, type LexfindModule, type WasmModule, type WordList,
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
const undeclared: unknown = lx.exports.lexfind_search;
list.free();
try {
  fromPath.dispose();
} catch (error) {
  if (error instanceof LexfindError) {
    const code: string = error.code;
    const cause: unknown = error.cause;
    void [code, cause];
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

export {
  viaDefault, sync, fromBuffer, words, bytes, count, version, fromModule, memory, found, undeclared,
};
