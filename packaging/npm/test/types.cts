// types.cts: the package's types as CommonJS in TypeScript sees them (tsc --strict, under the
// settings of types.mjs with Node's module resolution, lib "es2022" alone among them; nothing
// runs), the Lexfind class of earlier versions and the default export among them.
import lexfind = require("lexfind");
import lexfindDefault from "lexfind";

const lx = new lexfind.Lexfind();
const loaded: boolean = lx.load("/usr/share/dict/words");
const words: string[] = lx.find("c%t");
const bytes: Uint8Array[] = lx.find(new Uint8Array([99, 37, 116]));
const status: number = lexfind.main(["words.txt", "c%t"]);
const later: Promise<lexfind.LexfindModule> = lexfind.loadLexfind();
const viaDefault: Promise<lexfind.LexfindModule> = lexfindDefault.loadLexfind();
const viaProperty: lexfind.LexfindModule = lexfind.default.loadLexfindSync();
const list: lexfind.WordList = viaProperty.wordList(new Uint8Array(0));
const scored: lexfind.WordList = viaProperty.openWordList("scored.txt", { scored: true });
const fit: lexfind.Letters = scored.letters("c%t", { exclude: viaProperty.lines() });
const isLines: boolean = viaProperty.lines() instanceof lexfind.Lines;
// @ts-expect-error load takes a path
lx.load(42);

export = { loaded, words, bytes, status, later, viaDefault, list, fit, isLines };
