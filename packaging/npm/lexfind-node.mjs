// lexfind-node.mjs: what Node.js has and a browser has not: lexfind.wasm read from the package's
// folder, at once if need be (loadLexfindSync), word lists opened from a path (the module's one
// file import answered through fs), and the Lexfind class of earlier versions with its one list
// for the thread (for each copy of the package in each thread). The Node entry points, node.mjs (import) and index.cjs (require), each
// make their face with nodeFace; the package build makes lexfind-node.cjs of this file for
// index.cjs, so it imports only Node's modules and lexfind-core, and never asks for its own URL.
import fs from "node:fs";
import url from "node:url";

import {
  FILE_ANSWERS, LexfindError, LexfindModule, WordList, argumentError, asBytes, compileFrom,
  instantiate, instantiateSync, refuseClone,
} from "./lexfind-core.mjs";

// Where the module's file import is answered from: Node's fs, reading as index/word_file.cpp
// reads natively. The file is opened without waiting (a FIFO that nobody writes would otherwise
// hold the thread for ever), measured, read into the buffer the module gives for that size, and
// refused unless it ends where it was measured to end: files under /proc measure 0 bytes and hold
// text, /dev/zero measures 0 and never ends, a file being written grows, files under /sys measure
// a page and hold less. It is closed on every way out. One answer of FILE_ANSWERS for each read.
const OPEN_FLAGS = fs.constants.O_RDONLY | (fs.constants.O_NONBLOCK || 0);

const nodeFiles = {
  pathBytes(file) {
    if (typeof file === "string") return Buffer.from(file, "utf8");
    if (file instanceof URL) {
      return file.protocol === "file:" ? Buffer.from(url.fileURLToPath(file), "utf8") : null;
    }
    return asBytes(file);
  },

  // Reads the file named by the bytes `name` into buffer(size), the module's block for the size
  // measured (null when the module refuses that size).
  read(name, buffer) {
    let descriptor;
    try {
      descriptor = fs.openSync(Buffer.from(name), OPEN_FLAGS);
    } catch (error) {
      return openFailure(error);
    }
    try {
      return readWhole(descriptor, buffer);
    } catch (error) {
      return error && error.code === "EISDIR" ? FILE_ANSWERS.DIRECTORY : FILE_ANSWERS.NOT_READ;
    } finally {
      try {
        fs.closeSync(descriptor);
      } catch (error) {
        // closed either way
      }
    }
  },
};

// Why no file opened, as the native reader tells it from errno.
function openFailure(error) {
  switch (error && error.code) {
    case "ENOENT":
    case "ENOTDIR":
      return FILE_ANSWERS.NOT_FOUND;
    case "EACCES":
    case "EPERM":
      return FILE_ANSWERS.ACCESS;
    case "EISDIR":
      return FILE_ANSWERS.DIRECTORY;
    default:
      return FILE_ANSWERS.NOT_READ;
  }
}

function readWhole(descriptor, buffer) {
  const stat = fs.fstatSync(descriptor);
  // A directory never passes for an empty list, whatever its size says.
  if (stat.isDirectory()) return FILE_ANSWERS.DIRECTORY;
  // A FIFO or a socket cannot be measured: natively, seeking to its end fails.
  if (stat.isFIFO() || stat.isSocket()) return FILE_ANSWERS.NOT_READ;
  const target = buffer(stat.size);
  if (target === null) return FILE_ANSWERS.NO_BUFFER;
  // Read from where the file was opened, as the native reader does (no positioned reads, which
  // some devices refuse).
  for (let got = 0; got < target.length;) {
    const count = fs.readSync(descriptor, target, got, target.length - got, null);
    if (count === 0) return FILE_ANSWERS.NOT_READ;  // fewer bytes than measured
    got += count;
  }
  const past = new Uint8Array(1);
  return fs.readSync(descriptor, past, 0, 1, null) === 0 ? FILE_ANSWERS.READ : FILE_ANSWERS.NOT_READ;
}

// A failure of fs on `file` as a LexfindError, its code as the native reader would give it.
function fileError(error, file) {
  const code = { ENOENT: "NOT_FOUND", ENOTDIR: "NOT_FOUND", EACCES: "ACCESS", EPERM: "ACCESS",
    EISDIR: "DIRECTORY" }[error && error.code] || "READ";
  return new LexfindError(`lexfind: cannot read ${file}: ${error && error.message}`, code, error);
}

function readFileSync(file) {
  try {
    return fs.readFileSync(file);
  } catch (error) {
    throw fileError(error, file);
  }
}

// In Node a string names a file; a URL may be file:, or http(s): where fetch is (Node 18).
function fetchUrl(source) {
  if (typeof source !== "string" && source.protocol !== "file:") return fetch(source.href);
  const file = typeof source === "string" ? source : url.fileURLToPath(source);
  return fs.promises.readFile(file).catch((error) => {
    throw fileError(error, file);
  });
}

// A module compiled at once from its bytes, read from `where`.
function compileSync(bytes, where) {
  try {
    return new WebAssembly.Module(bytes);
  } catch (error) {
    throw new LexfindError(`lexfind: ${where} is not lexfind.wasm: ${error.message}`, "ARGUMENT", error);
  }
}

function optionsOf(options) {
  if (options === undefined || options === null) return {};
  if (typeof options !== "object") throw argumentError("the options are an object: { wasm }");
  return options;
}

// The module from the option wasm, at once: a WebAssembly.Module, its bytes, or a path or file:
// URL to it.
function moduleSync(source) {
  if (source instanceof WebAssembly.Module) return source;
  const bytes = asBytes(source);
  if (bytes !== null) return compileSync(bytes, "the option wasm");
  if (typeof source === "string") return compileSync(readFileSync(source), source);
  if (source instanceof URL && source.protocol === "file:") {
    const file = url.fileURLToPath(source);
    return compileSync(readFileSync(file), file);
  }
  throw argumentError("loadLexfindSync takes the option wasm as a WebAssembly.Module, its bytes, a path or a file: URL");
}

// The package's face for Node, with lexfind.wasm at `wasmPath` by default.
function nodeFace(wasmPath) {
  // The compiled lexfind.wasm, compiled once for the process (each loadLexfind() still gives an
  // instance of its own).
  let defaultModule = null;

  function defaultModuleSync() {
    if (defaultModule === null) defaultModule = compileSync(readFileSync(wasmPath), wasmPath);
    return defaultModule;
  }

  async function defaultModuleAsync() {
    if (defaultModule === null) {
      const compiled = await compileFrom(fetchUrl(wasmPath), fetchUrl, wasmPath);
      if (defaultModule === null) defaultModule = compiled;
    }
    return defaultModule;
  }

  // A new instance of lexfind.wasm, with its own memory.
  async function loadLexfind(options) {
    const { wasm } = optionsOf(options);
    const compiled = wasm === undefined ? await defaultModuleAsync() : await compileFrom(wasm, fetchUrl);
    return instantiate(compiled, nodeFiles);
  }

  // The same at once, in Node only: compiling a module this small takes a few milliseconds.
  function loadLexfindSync(options) {
    const { wasm } = optionsOf(options);
    return instantiateSync(wasm === undefined ? defaultModuleSync() : moduleSync(wasm), nodeFiles);
  }

  // The Lexfind class of earlier versions, which reached the native library: one word list,
  // which every Lexfind object shares and a load replaces for all. It runs on one instance of the
  // module, made by the first new Lexfind(), and an instance belongs to its thread: the list is
  // this face's, in this thread. A worker thread starts with none (its finds give nothing until
  // it loads one), and import and require, each a face of its own, each have theirs.
  let shared = null;  // { lexfind: LexfindModule, list: WordList or null }

  class Lexfind {
    // An argument (earlier versions took the native library's path) is accepted and not used.
    constructor() {
      refuseClone(this, "Lexfind");
      if (shared === null) shared = { lexfind: loadLexfindSync(), list: null };
    }

    // Reads the word list at `file` (a string, or a Buffer of the path's bytes). True when it
    // was read; on false the list loaded before stays in place.
    load(file) {
      if (typeof file !== "string" && asBytes(file) === null) {
        throw argumentError("a path is a string or a Buffer of its bytes");
      }
      let list;
      try {
        list = shared.lexfind.openWordList(file);
      } catch (error) {
        if (error instanceof LexfindError) return false;
        throw error;
      }
      if (shared.list !== null) shared.list.free();
      shared.list = list;
      return true;
    }

    // The words `pattern` lists, in the library's order: Buffers for a Buffer (or Uint8Array)
    // pattern, strings for a string pattern, decoded as UTF-8 with each byte that is not part of
    // valid UTF-8 replaced by U+FFFD. The pattern ends at its first NUL, as a C string does.
    // Nothing before the first load. Throws when the library ran out of memory.
    find(pattern) {
      const asText = typeof pattern === "string";
      let bytes = asText ? Buffer.from(pattern, "utf8") : asBytes(pattern);
      if (bytes === null) throw argumentError("a pattern is a string or a Buffer");
      const end = bytes.indexOf(0);
      if (end !== -1) bytes = bytes.subarray(0, end);
      if (shared.list === null) return [];
      if (asText) return shared.list.find(bytes);
      return shared.list.findBytes(bytes).map((word) =>
        Buffer.from(word.buffer, word.byteOffset, word.byteLength));
    }
  }

  // node index.cjs WORDS PATTERN...: each pattern's words, one a line; the exit status.
  function main(args) {
    if (!Array.isArray(args) || args.some((arg) => typeof arg !== "string")) {
      throw argumentError("main takes the command line's arguments, an array of strings");
    }
    if (args.length < 2) {
      process.stderr.write("usage: node index.cjs WORDS PATTERN...\n");
      return 2;
    }
    const lx = new Lexfind();
    if (!lx.load(args[0])) {
      process.stderr.write(`lexfind: cannot read the word list ${args[0]}\n`);
      return 1;
    }
    // Bytes in and out: the words are written as they stand in the list.
    const lines = [];
    for (const pattern of args.slice(1)) {
      for (const word of lx.find(Buffer.from(pattern))) lines.push(word, Buffer.from("\n"));
    }
    process.stdout.write(Buffer.concat(lines));
    return 0;
  }

  // What require("lexfind") gives, and the default export of import: the named exports, and
  // `default`, itself, so that a default import compiled to CommonJS (require("lexfind").default)
  // finds the same.
  const face = {
    Lexfind, LexfindError, LexfindModule, WordList, loadLexfind, loadLexfindSync, main,
  };
  face.default = face;
  return face;
}

export { nodeFace };
