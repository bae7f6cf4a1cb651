// types-dom.mts: the package's types beside a page's WebAssembly (lib "dom"): a compiled module
// in and out, the memory, the module sent to a worker. tsc --strict under those settings of
// types.mjs; nothing runs.
import { loadLexfind } from "lexfind";

const compiled: WebAssembly.Module = await WebAssembly.compileStreaming(fetch("/lexfind.wasm"));
const lx = await loadLexfind({ wasm: compiled });
const back: WebAssembly.Module = lx.module;
const memory: WebAssembly.Memory = lx.exports.memory;
const again = await loadLexfind({ wasm: WebAssembly.compile(new Uint8Array(0)) });
new Worker("/worker.mjs", { type: "module" }).postMessage({ module: lx.module });

export { back, memory, again };
