// types-host.mts: the package's types beside a host's: URL, fetch, Response and TextEncoder, as
// lib "dom" declares them for a page, and Node's types (@types/node) for Node. tsc --strict under
// those settings of types.mjs; nothing runs.
import { loadLexfind, type LexfindModule, type WordList } from "lexfind";

const fromUrl: Promise<LexfindModule> = loadLexfind({ wasm: new URL("https://example.org/lexfind.wasm") });
const fromFetch: Promise<LexfindModule> = loadLexfind({ wasm: fetch("/lexfind.wasm") });
const fromResponse: Promise<LexfindModule> = loadLexfind({ wasm: new Response(new Uint8Array(0)) });
const lx = await loadLexfind();
const list: WordList = lx.wordList(new TextEncoder().encode("cat\n"));
const fetched: WordList = lx.wordList(await (await fetch("/words.txt")).arrayBuffer());
const fromFileUrl: WordList = lx.openWordList(new URL("file:///usr/share/dict/words"));

export { fromUrl, fromFetch, fromResponse, list, fetched, fromFileUrl };
