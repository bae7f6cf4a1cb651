// index.mjs: lexfind for browsers, web workers and bundlers (and any other host without Node's
// modules). lexfind.wasm is fetched from beside this file, new URL("./lexfind.wasm",
// import.meta.url), which bundlers that handle that form (webpack 5, Vite, Parcel) copy into
// their output; where one does not, or the file is elsewhere, the option wasm says where, or
// gives its bytes. Word lists come from bytes (what fetch gives); paths need Node (index.cjs).
//
// A page without a bundler imports this file by its path, or maps the name "lexfind" to it with
// an import map; a module worker, which the page's import map does not reach, by its path.
import {
  Letters, LexfindError, LexfindModule, Lines, WordList, argumentError, compileFrom, instantiate,
} from "./lexfind-core.mjs";

function fetchUrl(source) {
  return fetch(source, { credentials: "same-origin" });
}

// The compiled lexfind.wasm from beside this file, compiled once for the page or worker; a
// failed fetch is not kept, so a later call tries again.
let defaultModule = null;

function compileDefault() {
  if (defaultModule === null) {
    defaultModule = compileFrom(new URL("./lexfind.wasm", import.meta.url), fetchUrl);
    defaultModule.catch(() => {
      defaultModule = null;
    });
  }
  return defaultModule;
}

// A new instance of lexfind.wasm, with its own memory.
async function loadLexfind(options) {
  if (options !== undefined && options !== null && typeof options !== "object") {
    throw argumentError("the options are an object: { wasm }");
  }
  const wasm = options ? options.wasm : undefined;
  const compiled = wasm === undefined ? await compileDefault() : await compileFrom(wasm, fetchUrl);
  return instantiate(compiled, null);
}

function needsNode(what) {
  return new LexfindError(`lexfind: ${what} needs Node.js; here use await loadLexfind()`, "ARGUMENT");
}

// Node's synchronous ways in, which a browser has not: each says so.
function loadLexfindSync() {
  throw needsNode("loadLexfindSync");
}

class Lexfind {
  constructor() {
    throw needsNode("the Lexfind class");
  }
}

function main() {
  throw needsNode("main");
}

// The default export holds the named ones (and itself as `default`, as require() gives it in
// Node): import lexfind from "lexfind"; await lexfind.loadLexfind().
const lexfind = {
  Letters, Lexfind, LexfindError, LexfindModule, Lines, WordList, loadLexfind, loadLexfindSync, main,
};
lexfind.default = lexfind;

export {
  Letters, Lexfind, LexfindError, LexfindModule, Lines, WordList, loadLexfind, loadLexfindSync, main,
};
export default lexfind;
