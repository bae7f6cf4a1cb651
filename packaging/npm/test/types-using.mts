// types-using.mts: a word list in a `using` declaration, where the compiler's libraries declare
// Symbol.dispose (lib "esnext.disposable", or "esnext"): the list is Disposable. tsc --strict
// under those settings of types.mjs; nothing runs.
import { loadLexfindSync } from "lexfind";

const lx = loadLexfindSync();
let words: string[] = [];
{
  using list = lx.wordList(new Uint8Array([99, 97, 116, 10]));
  words = list.find("cat");
}
const disposable: Disposable = lx.wordList(new Uint8Array(0));
const dispose: () => void = disposable[Symbol.dispose];

export { words, dispose };
