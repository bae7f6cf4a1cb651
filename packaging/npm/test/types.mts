// types.mts: the package's types as an ES module in TypeScript sees them (tsc --strict; nothing
// runs). Each line is a use the types must allow, with the type it must give.
import { LexfindError, loadLexfind, loadLexfindSync, type LexfindModule, type WordList } from "lexfind";

const lexfind: LexfindModule = await loadLexfind({ wasm: new URL("https://example.org/lexfind.wasm") });
const list: WordList = lexfind.wordList(new Uint8Array(0));
const words: string[] = list.find("c%t");
const bytes: Uint8Array[] = list.findBytes(new TextEncoder().encode("*ing"));
const count: number = list.count("*an*") + list.size;
const version: string = lexfind.version;
const fromPath: WordList = loadLexfindSync({ wasm: "lexfind.wasm" }).openWordList("/usr/share/dict/words");
const fromFetch: Promise<LexfindModule> = loadLexfind({ wasm: fetch("/lexfind.wasm") });
list.free();
try {
  fromPath.dispose();
} catch (error) {
  if (error instanceof LexfindError) console.log(error.code.toLowerCase());
}
console.log(words, bytes, count, version, fromFetch);
