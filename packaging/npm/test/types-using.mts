// types-using.mts: a word list and a set of lines in `using` declarations, where the compiler's
// libraries declare Symbol.dispose (lib "esnext.disposable", or "esnext"): both are Disposable.
// tsc --strict under those settings of types.mjs; nothing runs.
import { loadLexfindSync } from "lexfind";

const lx = loadLexfindSync();
let words: string[] = [];
{
  using list = lx.wordList(new Uint8Array([99, 97, 116, 10]));
  words = list.find("cat");
}
{
  using used = lx.lines([1]);
  words = lx.wordList(new Uint8Array(0)).find("cat", { exclude: used });
}
const disposable: Disposable = lx.wordList(new Uint8Array(0));
const disposableLines: Disposable = lx.lines();
const dispose: () => void = disposable[Symbol.dispose];

export { words, dispose, disposableLines };
