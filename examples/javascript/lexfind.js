// lexfind.js: lexfind from JavaScript (Node.js and the desktop shells built on it) through the
// koffi FFI package. Here it is a sample and a module to drop into a project; the npm package
// lexfind is this file with the libraries of every platform inside.
//
//   npm install koffi                              (once, in this folder)
//   node lexfind.js WORDS PATTERN...               a host, with the command-line host's output
//
//   const { Lexfind } = require("lexfind");       (or require("./lexfind.js"))
//   const lx = new Lexfind();                      // or new Lexfind("/path/to/liblexfind.so")
//   if (!lx.load("/usr/share/dict/american-english")) throw new Error("cannot read the list");
//   lx.find("c%t");                                // ["cat", "cot", ...]: string in, strings out
//   lx.find(Buffer.from("c%t"));                   // [<Buffer 63 61 74>, ...]: bytes in and out
//
// The library is the file given to new Lexfind(), else the one named by the environment variable
// LEXFIND_LIBRARY, else the one for this process in a folder beside this file (the npm package)
// or two folders up (the unpacked zip, from examples/javascript): linux-x64/, linux-x86/,
// linux-arm64/, windows-x64/ or windows-x86/. The library holds one word list and one result list for the
// whole process: every Lexfind object shares them. scripts/test-samples and scripts/test-packages
// check the output against the command-line host's and run test_lexfind.js.
"use strict";
const fs = require("fs");
const path = require("path");
const koffi = require("koffi");

const FOLDERS = {
  "linux-x64": ["linux-x64", "liblexfind.so"],
  "linux-ia32": ["linux-x86", "liblexfind.so"],
  "linux-arm64": ["linux-arm64", "liblexfind.so"],
  "win32-x64": ["windows-x64", "lexfind.dll"],
  "win32-ia32": ["windows-x86", "lexfind.dll"],
};

function defaultLibrary() {
  if (process.env.LEXFIND_LIBRARY) return process.env.LEXFIND_LIBRARY;
  const platform = `${process.platform}-${process.arch}`;
  if (!(platform in FOLDERS)) throw new Error(`lexfind: no library for ${platform}`);
  const [folder, name] = FOLDERS[platform];
  const beside = path.join(__dirname, folder, name);
  return fs.existsSync(beside) ? beside : path.join(__dirname, "..", "..", folder, name);
}

// A NUL-terminated copy of a string (UTF-8) or of bytes, as the library takes its arguments.
function toHostString(value) {
  const bytes = typeof value === "string" ? Buffer.from(value, "utf8") : Buffer.from(value);
  return Buffer.concat([bytes, Buffer.alloc(1)]);
}

class Lexfind {
  constructor(library = defaultLibrary()) {
    // Kept in this object while it is in use, so that the library, and its word list, stay loaded.
    this._library = koffi.load(library);
    // double and pointers to bytes, the C convention (koffi's default; no __stdcall). The result of
    // lx_get_result is taken as a pointer and read as bytes: a 'const char *' result would be
    // decoded by koffi, and a host that wants the bytes as they stand would have lost them.
    this._load = this._library.func("double lx_load(const uint8_t *path)");
    this._find = this._library.func("double lx_find(const uint8_t *pattern)");
    this._count = this._library.func("double lx_get_result_count(void)");
    this._result = this._library.func("const void *lx_get_result(double index)");
  }

  // Reads the word list at `file` (a string, or a Buffer of the path's bytes). True when it was
  // read; on false the list loaded before stays in place.
  load(file) {
    return this._load(toHostString(file)) === 1;
  }

  // The words `pattern` lists, in the library's order: Buffers for a Buffer (or Uint8Array)
  // pattern, strings for a string pattern, decoded as UTF-8 with each byte that is not part of
  // valid UTF-8 replaced by U+FFFD. Throws when the library ran out of memory.
  find(pattern) {
    const asText = typeof pattern === "string";
    if (this._find(toHostString(pattern)) !== 1) {
      throw new Error(`lexfind: out of memory running ${pattern}`);
    }
    const count = this._count();
    const words = [];
    for (let i = 0; i < count; ++i) {
      // Copied at once: the library's pointer stays valid only until the next lx_find.
      const word = this._result(i);
      let length = 0;
      while (koffi.decode.uint8(word + BigInt(length)) !== 0) ++length;
      const bytes = Buffer.from(koffi.view(word, length).slice(0));
      words.push(asText ? bytes.toString("utf8") : bytes);
    }
    return words;
  }
}

function main(args) {
  if (args.length < 2) {
    process.stderr.write("usage: node lexfind.js WORDS PATTERN...\n");
    return 2;
  }
  const lx = new Lexfind();
  if (!lx.load(args[0])) {
    process.stderr.write(`lexfind.js: cannot read the word list ${args[0]}\n`);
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

module.exports = { Lexfind, main };

if (require.main === module) process.exitCode = main(process.argv.slice(2));
