// node.mjs: lexfind for Node.js as `import` gives it (lexfind-node.mjs says what Node adds).
// lexfind.wasm is beside this file, or beside the bundle this file was bundled into: a bundle in
// CommonJS form has no import.meta.url, but a __dirname.
//
// A program that takes the package both ways, import and require, gets two copies of it: each
// has its own Lexfind list and its own classes (an error of either copy is a LexfindError of
// both, though: lexfind-core.mjs says how).
import path from "node:path";
import { fileURLToPath } from "node:url";

import { nodeFace } from "./lexfind-node.mjs";

const wasmPath = typeof import.meta.url === "string"
  ? fileURLToPath(new URL("./lexfind.wasm", import.meta.url))
  : path.join(typeof __dirname === "string" ? __dirname : process.cwd(), "lexfind.wasm");

const lexfind = nodeFace(wasmPath);

export const {
  Letters, Lexfind, LexfindError, LexfindModule, Lines, WordList, loadLexfind, loadLexfindSync,
  main,
} = lexfind;
export default lexfind;
