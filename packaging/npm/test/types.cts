// types.cts: the package's types as CommonJS in TypeScript sees them (tsc --strict; nothing runs),
// the Lexfind class of earlier versions among them.
import lexfind = require("lexfind");

const lx = new lexfind.Lexfind();
const loaded: boolean = lx.load("/usr/share/dict/words");
const words: string[] = lx.find("c%t");
const bytes: Uint8Array[] = lx.find(new Uint8Array([99, 37, 116]));
const status: number = lexfind.main(["words.txt", "c%t"]);
const later: Promise<lexfind.LexfindModule> = lexfind.loadLexfind();
console.log(loaded, words, bytes, status, later);
