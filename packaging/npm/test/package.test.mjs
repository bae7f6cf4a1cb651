// package.test.mjs: the npm package as a Node.js program takes it (import and require of
// "lexfind", installed from its tarball), against the command-line host: the same words in the
// same order for every pattern of cases.mjs, on the sample list and on wamerican, through the
// word list objects, the Lexfind class of earlier versions and the module's four exports; then
// what the package adds: the default export, errors (every one a LexfindError), the refusals of a
// load from a path, the module's imports (its one file call, no system call), memory given back,
// bytes that are not UTF-8, the ways to hand it lexfind.wasm, worker threads (what may be sent to
// one and what may not, and the Lexfind class's list, which is the thread's).
// Run: node --test, in a folder where "lexfind" is installed, with LEXFIND_CLI and
// LEXFIND_SAMPLE_WORDS set (scripts/test-wasm).
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import test from "node:test";
import { pathToFileURL } from "node:url";
import { MessageChannel, Worker } from "node:worker_threads";

import lexfindDefault, * as lexfind from "lexfind";
import { LISTS, PATTERNS, expectedWords } from "./cases.mjs";

const require = createRequire(import.meta.url);
// The copy of the package that require gives, beside the one of import.
const required = require("lexfind");
const NAMES = ["Letters", "Lexfind", "LexfindError", "LexfindModule", "Lines", "WordList", "loadLexfind",
  "loadLexfindSync", "main"];
const wasmPath = require.resolve("lexfind/lexfind.wasm");
const folder = fs.mkdtempSync(path.join(os.tmpdir(), "lexfind-npm-"));
test.after(() => fs.rmSync(folder, { recursive: true }));

// A word list file in the scratch folder, from latin1 text (so "\xe9" is one byte).
function listFile(name, text) {
  const file = path.join(folder, name);
  fs.writeFileSync(file, Buffer.from(text, "latin1"));
  return file;
}

const EXPECTED = Object.fromEntries(Object.entries(LISTS).map(([name, file]) => [name, expectedWords(file)]));
const asText = (words) => words.map((word) => word.toString("utf8"));

test("word lists list what the command-line host lists, from a path and from bytes", async () => {
  const lx = await lexfind.loadLexfind();
  for (const [name, file] of Object.entries(LISTS)) {
    const lists = [lx.openWordList(file), lx.wordList(fs.readFileSync(file))];
    for (const list of lists) {
      assert.equal(list.size, fs.readFileSync(file).filter((byte) => byte === 10).length);
      for (const pattern of PATTERNS) {
        const expected = EXPECTED[name].get(pattern);
        const where = `${name}, ${JSON.stringify(pattern)}`;
        assert.deepEqual(list.find(pattern), asText(expected), where);
        assert.deepEqual(list.findBytes(Buffer.from(pattern)).map((word) => Buffer.from(word)),
          expected, where);
        assert.equal(list.count(pattern), expected.length, where);
      }
      list.free();
    }
  }
});

test("the Lexfind class of earlier versions, through require, lists the same", () => {
  const { Lexfind } = require("lexfind");
  const lx = new Lexfind();
  for (const [name, file] of Object.entries(LISTS)) {
    assert.ok(lx.load(file), name);
    for (const pattern of PATTERNS) {
      const expected = EXPECTED[name].get(pattern);
      assert.deepEqual(lx.find(Buffer.from(pattern)), expected, `${name}, ${pattern}`);
      assert.deepEqual(lx.find(pattern), asText(expected), `${name}, ${pattern}`);
    }
  }
});

// The module's own exports, as a host that wants the DLL's interface calls them.
test("the four exports of the module list the same", () => {
  const { exports } = lexfind.loadLexfindSync();
  const cString = (text) => {
    const bytes = Buffer.from(`${text}\0`);
    const at = exports.malloc(bytes.length) >>> 0;
    new Uint8Array(exports.memory.buffer).set(bytes, at);
    return at;
  };
  const readString = (at) => {
    const memory = Buffer.from(exports.memory.buffer);
    return Buffer.from(memory.subarray(at >>> 0, memory.indexOf(0, at >>> 0)));
  };
  for (const [name, file] of Object.entries(LISTS)) {
    const at = cString(file);
    assert.equal(exports.lx_load(at), 1, name);
    exports.free(at);
    for (const pattern of PATTERNS) {
      const patternAt = cString(pattern);
      assert.equal(exports.lx_find(patternAt), 1);
      exports.free(patternAt);
      const words = [];
      for (let i = 0; i < exports.lx_get_result_count(); ++i) words.push(readString(exports.lx_get_result(i)));
      assert.deepEqual(words, EXPECTED[name].get(pattern), `${name}, ${pattern}`);
    }
  }
  const missing = cString(path.join(folder, "missing.txt"));
  assert.equal(exports.lx_load(missing), 0);
});

test("import and require give the same face, and a bundle-free require works alone", () => {
  for (const name of NAMES) {
    assert.equal(typeof lexfind[name], "function", name);
    assert.equal(typeof required[name], "function", name);
  }
  const fromRequire = required.loadLexfindSync().wordList(Buffer.from("cat\ncot\n"));
  assert.deepEqual(fromRequire.find("c%t"), ["cat", "cot"]);
  assert.ok(fromRequire instanceof required.WordList);
});

// import lexfind from "lexfind", and the same compiled to CommonJS: require("lexfind").default,
// or, through the helper TypeScript and bundlers add, require("lexfind") itself.
test("the default export holds the named exports, through import and through require", () => {
  const interop = (module) => (module && module.__esModule ? module : { default: module });
  for (const [what, face, named] of [["import", lexfindDefault, lexfind], ["require", required.default, required],
    ["require, through the interop helper", interop(required).default, required]]) {
    for (const name of NAMES) assert.equal(face[name], named[name], `${what}: ${name}`);
    assert.equal(face.default, face, what);
  }
  const list = lexfindDefault.loadLexfindSync().wordList(Buffer.from("cat\ncot\n"));
  assert.deepEqual(list.find("c%t"), ["cat", "cot"]);
});

test("words that are not UTF-8, or hold a NUL, and lists without a final LF", () => {
  const lx = lexfind.loadLexfindSync();
  // list text (latin1), pattern, find(), findBytes() in latin1
  const cases = [
    ["cat\ncaf\xe9\nscat\n", "caf", ["caf\ufffd"], ["caf\xe9"]],
    ["d\xc3\xa9j\xc3\xa0\n", "dj", ["d\u00e9j\u00e0"], ["d\xc3\xa9j\xc3\xa0"]],
    ["a\0b\nab\n", "ab", ["a\0b", "ab"], ["a\0b", "ab"]],
    ["\xff\xfecat\n", "*cat", ["\ufffd\ufffdcat"], ["\xff\xfecat"]],
    ["cat\r\ncot\r\n", "c%t", ["cat", "cot"], ["cat", "cot"]],
    ["cat\ncot", "c%t", ["cat"], ["cat"]],
    ["\n\ncat\n", "*", ["cat"], ["cat"]],
    ["", "*", [], []],
  ];
  for (const [text, pattern, words, bytes] of cases) {
    const list = lx.wordList(Buffer.from(text, "latin1"));
    assert.deepEqual(list.find(pattern), words, JSON.stringify(text));
    assert.deepEqual(list.findBytes(pattern).map((word) => Buffer.from(word).toString("latin1")),
      bytes, JSON.stringify(text));
    list.free();
  }
});

// find() keeps a string for each line it has listed and makes only the missing ones: all of a
// result list at once, a few of them gathered, or none. Each sequence of searches runs on a
// fresh list, and every answer must be what decoding each word's bytes alone gives, whatever
// the searches before it made.
test("find gives the same strings whichever searches made them before", () => {
  const lx = lexfind.loadLexfindSync();
  const decoder = new TextDecoder();
  const oneByOne = (list, pattern) => list.findBytes(pattern).map((word) => decoder.decode(word));
  const wamerican = fs.readFileSync(LISTS.wamerican);
  // list bytes (latin1 text, or bytes), the searches in order
  const cases = [
    // all missing, then all kept, then a few missing among many kept, then a few among few
    [wamerican, ["c%t", "c%t", "*at", "*", "*a*", "ca*", "*", "*tion*", "%%a%%%e%"]],
    // the words without an a, after those with one
    [wamerican, ["*a*", "*"]],
    // a few missing among more kept, then most missing among a few kept
    [wamerican, ["qu*", "q*", "*"]],
    // bytes that are not UTF-8 and words that hold a NUL, each made in every way
    ["caf\xe9\ncat\na\0b\nab\n\xff\xfecat\nd\xc3\xa9j\xc3\xa0\nc\0\xe9t\n", ["cat", "*cat", "*", "ab", "*a*", "*t", "*"]],
    ["a\0b\nab\nabc\nabd\nabe\n", ["ab%", "*", "ab"]],
    ["a\0b\nab\nabc\nabd\nabe\n", ["ab", "*"]],
    // a word listed twice by one search (two places an "an" begins), missing and then kept
    ["banana\nan\ncanal\n", ["*an*", "*an*", "*a*", "*"]],
    // an empty list, an empty line
    ["", ["*", "*"]],
    ["\n\ncat\n", ["*", "c*", "*"]],
  ];
  for (const [text, patterns] of cases) {
    const list = lx.wordList(typeof text === "string" ? Buffer.from(text, "latin1") : text);
    const where = typeof text === "string" ? JSON.stringify(text) : "wamerican";
    for (const pattern of patterns) {
      assert.deepEqual(list.find(pattern), oneByOne(list, pattern), `${where}, after ${patterns.join(" ")}: ${pattern}`);
    }
    list.free();
  }
});

test("find reads the module's memory afresh once it has grown", () => {
  const lx = lexfind.loadLexfindSync();
  const list = lx.wordList(Buffer.from("cat\ncot\ncut\nact\n"));
  const { memory } = lx.exports;
  for (const pattern of ["c%t", "c%t", "*t", "cat"]) {
    const expected = list.findBytes(pattern).map((word) => Buffer.from(word).toString());
    const before = memory.buffer;
    memory.grow(1);  // detaches every view taken of the memory before
    assert.notEqual(memory.buffer, before);
    assert.deepEqual(list.find(pattern), expected, pattern);
  }
  list.free();
});

// Every failure is a LexfindError, of both copies of the package whichever threw it, named so,
// with its code; one of an argument of the wrong kind is a TypeError too.
function assertLexfindError(error, code, says, typeError, where) {
  assert.ok(error instanceof lexfind.LexfindError, `${where}: ${error}`);
  assert.ok(error instanceof required.LexfindError, `${where}: ${error}, to the other copy`);
  assert.equal(error.name, "LexfindError", `${where}: ${error}`);
  assert.equal(error.code, code, `${where}: ${error}`);
  assert.match(error.message, says, `${where}: ${error}`);
  assert.equal(error instanceof TypeError, typeError, `${where}: ${error}, TypeError or not`);
}

// Bytes whose ArrayBuffer went to another thread: transferred, as postMessage does.
function transferredAway(bytes) {
  structuredClone(bytes, { transfer: [bytes.buffer || bytes] });
  return bytes;
}

// What is not lexfind.wasm: bytes that are no module, a module with nothing in it, and one whose
// one import (x.y, a function) the package does not give.
const NOT_WASM = Buffer.from("<!doctype html>\n");
const EMPTY_MODULE = Buffer.from([0, 97, 115, 109, 1, 0, 0, 0]);
const OTHER_MODULE = Buffer.concat([EMPTY_MODULE,
  Buffer.from([1, 4, 1, 0x60, 0, 0, 2, 7, 1, 1, 120, 1, 121, 0, 0])]);

test("failures throw a LexfindError that says why, and the module goes on", () => {
  // what is asked of a face of the package (import's or require's), the code, a piece of the
  // message, whether it is a TypeError too (paths of lists: the next test)
  const cases = [
    [(face, lx) => lx.openWordList(42), "ARGUMENT", /path/, true],
    [(face, lx) => lx.wordList("cat\n"), "ARGUMENT", /TextEncoder/, true],
    [(face, lx) => lx.wordList({ length: 3 }), "ARGUMENT", /not a word list/, true],
    [(face, lx) => lx.wordList(), "ARGUMENT", /not a word list/, true],
    [(face, lx, good) => good.find(7), "ARGUMENT", /pattern/, true],
    [(face, lx, good) => good.count(null), "ARGUMENT", /pattern/, true],
    [(face, lx) => lx.wordList(transferredAway(new Uint8Array([99, 10]).buffer)), "ARGUMENT", /transferred/, true],
    [(face, lx) => lx.wordList(transferredAway(new Uint8Array([99, 10]))), "ARGUMENT", /transferred/, true],
    [(face, lx) => lx.wordList(transferredAway(new DataView(new ArrayBuffer(2)))), "ARGUMENT", /transferred/, true],
    [(face, lx, good) => good.find(transferredAway(new Uint8Array([99]))), "ARGUMENT", /transferred/, true],
    // 4 GiB of bytes, never touched (the pages stay unmapped): more than 32-bit numbers reach
    [(face, lx) => lx.wordList(new Uint8Array(2 ** 32)), "TOO_LARGE", /too large/, false],
    // one line of 100,000 random letters: billions of trie nodes, refused before they are made
    [(face, lx) => lx.wordList(randomLine(100000)), "MEMORY", /out of memory/, false],
    [(face) => face.loadLexfindSync(7), "ARGUMENT", /options/, true],
    [(face) => face.loadLexfindSync({ wasm: 42 }), "ARGUMENT", /option wasm/, true],
    [(face) => face.loadLexfindSync({ wasm: new Response(NOT_WASM) }), "ARGUMENT", /option wasm/, true],
    [(face) => face.loadLexfindSync({ wasm: path.join(folder, "missing.wasm") }), "NOT_FOUND", /missing\.wasm/, false],
    [(face) => face.loadLexfindSync({ wasm: folder }), "DIRECTORY", /EISDIR/, false],
    [(face) => face.loadLexfindSync({ wasm: NOT_WASM }), "ARGUMENT", /not lexfind\.wasm/, false],
    [(face) => face.loadLexfindSync({ wasm: EMPTY_MODULE }), "ARGUMENT", /not lexfind\.wasm/, false],
    [(face) => face.loadLexfindSync({ wasm: OTHER_MODULE }), "ARGUMENT", /not lexfind\.wasm/, false],
    [(face) => new face.Lexfind().load(42), "ARGUMENT", /path/, true],
    [(face) => new face.Lexfind().find(42), "ARGUMENT", /pattern/, true],
    [(face) => face.main("words.txt"), "ARGUMENT", /array of strings/, true],
    [(face, lx, good, freed) => freed.find("cat"), "FREED", /freed/, false],
    [(face, lx, good, freed) => freed.size, "FREED", /freed/, false],
  ];
  for (const [kind, face] of [["import", lexfind], ["require", required]]) {
    const lx = face.loadLexfindSync();
    const good = lx.wordList(new TextEncoder().encode("cat\ncot\n"));
    const freed = lx.wordList(new TextEncoder().encode("cat\n"));
    freed.free();
    freed.free();  // a second free does nothing
    for (const [ask, code, says, typeError] of cases) {
      const where = `${kind}: ${ask}`;
      assert.throws(() => ask(face, lx, good, freed), (error) => {
        assertLexfindError(error, code, says, typeError, where);
        return true;
      }, where);
      assert.deepEqual(good.find("c%t"), ["cat", "cot"], `${where}: usable after the error`);
    }
    good.free();
  }
});

// A port on this machine that nothing listens on: a server's, closed.
async function closedPort() {
  const server = http.createServer();
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

test("loadLexfind rejects with a LexfindError that says why", async () => {
  const port = await closedPort();
  // the options (made as they are used, so that a rejected promise is never left unhandled), the
  // code, a piece of the message, whether it is a TypeError too
  const cases = [
    [() => 7, "ARGUMENT", /options/, true],
    [() => ({ wasm: 42 }), "ARGUMENT", /option wasm/, true],
    [() => ({ wasm: path.join(folder, "missing.wasm") }), "NOT_FOUND", /missing\.wasm/, false],
    [() => ({ wasm: pathToFileURL(path.join(folder, "missing.wasm")) }), "NOT_FOUND", /missing\.wasm/, false],
    [() => ({ wasm: folder }), "DIRECTORY", /EISDIR/, false],
    [() => ({ wasm: new URL(`http://127.0.0.1:${port}/lexfind.wasm`) }), "READ", /cannot fetch lexfind\.wasm/, false],
    [() => ({ wasm: Promise.reject(new Error("offline")) }), "READ", /offline/, false],
    [() => ({ wasm: new Response(null, { status: 404 }) }), "NOT_FOUND", /HTTP 404/, false],
    [() => ({ wasm: new Response(NOT_WASM, { headers: { "Content-Type": "text/html" } }) }), "ARGUMENT",
      /not lexfind\.wasm \(sent as text\/html\)/, false],
    [() => ({ wasm: new Response(NOT_WASM, { headers: { "Content-Type": "application/wasm" } }) }), "ARGUMENT",
      /not lexfind\.wasm/, false],
    [() => ({ wasm: NOT_WASM }), "ARGUMENT", /not lexfind\.wasm/, false],
    [() => ({ wasm: EMPTY_MODULE }), "ARGUMENT", /not lexfind\.wasm/, false],
    [() => ({ wasm: new WebAssembly.Module(OTHER_MODULE) }), "ARGUMENT", /not lexfind\.wasm/, false],
  ];
  for (const [options, code, says, typeError] of cases) {
    await assert.rejects(lexfind.loadLexfind(options()), (error) => {
      assertLexfindError(error, code, says, typeError, `${options}`);
      return true;
    });
  }
});

// A trap inside the module, which only a fault of the library could cause, made here by handing
// a search a list handle that points past the module's memory.
test("a fault inside the module throws ABORTED, then and from then on; another instance works", () => {
  const lx = lexfind.loadLexfindSync();
  const faulty = lx.wordList(Buffer.from("cat\n"));
  const other = lx.wordList(Buffer.from("cat\ncot\n"));
  faulty._list = 0xfffffff0;
  assert.throws(() => faulty.find("c%t"), (error) => {
    assertLexfindError(error, "ABORTED", /stopped/, false, "the fault");
    assert.ok(error.cause instanceof WebAssembly.RuntimeError, `${error.cause}`);
    return true;
  });
  for (const ask of [() => other.find("c%t"), () => other.count("c%t"), () => other.size,
    () => lx.wordList(Buffer.from("cat\n")), () => lx.exports, () => lx.version]) {
    assert.throws(ask, (error) => {
      assertLexfindError(error, "ABORTED", /load it again/, false, `${ask}`);
      return true;
    });
  }
  other.free();  // gives nothing back to a stopped module, and does not throw
  assert.deepEqual(lexfind.loadLexfindSync().wordList(Buffer.from("cat\ncot\n")).find("c%t"), ["cat", "cot"]);
});

// The files a load from a path refuses, and the few it takes, as the native reader decides, each
// through the three ways in that read a file: openWordList, the handle-based lexfind_list_open
// and lx_load of the four exports. The module reaches a file only through its one file import,
// which the package answers through fs; the cases that need what this machine may lack (a FIFO,
// a file that even root may not read, a file that measures more than it holds) are probed first.
test("a load from a path refuses what the native reader refuses, through every way in", () => {
  const lx = lexfind.loadLexfindSync();
  const { exports } = lx;
  const good = lx.wordList(Buffer.from("cat\ncot\n"));
  const STATUS = ["OK", "ARGUMENT", "NOT_FOUND", "ACCESS", "DIRECTORY", "READ", "TOO_LARGE", "MEMORY"];
  const fifo = path.join(folder, "fifo");
  let hasFifo = true;
  try {
    require("node:child_process").execFileSync("mkfifo", [fifo]);
  } catch {
    hasFifo = false;
  }
  const locked = listFile("locked.txt", "cat\n");
  fs.chmodSync(locked, 0);
  const denied = [locked, "/proc/sys/vm/compact_memory"].find((file) => openFails(file, "EACCES"));
  // A file that measures more than it holds: files under /sys measure a page.
  const shortFile = ["/sys/kernel/mm/transparent_hugepage/enabled", "/sys/power/state",
    "/sys/kernel/profiling"].find((file) => measuresMore(file));
  // Sparse: the sizes cost no disk, and neither is ever read.
  const sparse = (name, size) => {
    const file = path.join(folder, name);
    fs.writeFileSync(file, "");
    fs.truncateSync(file, size);
    return file;
  };
  // path, the error's code or, when it is read, its number of words; why it may be left out
  const cases = [
    [path.join(folder, "missing.txt"), "NOT_FOUND"],
    [path.join(listFile("plain.txt", "cat\n"), "under-a-file"), "NOT_FOUND"],
    [folder, "DIRECTORY"],
    ["/", "DIRECTORY"],
    [denied, "ACCESS", denied === undefined && "no file here that may not be read"],
    ["/proc/self/status", "READ"],
    ["/dev/zero", "READ"],
    [fifo, "READ", !hasFifo && "no mkfifo"],
    [shortFile, "READ", shortFile === undefined && "no file under /sys"],
    [sparse("4gib.txt", 2 ** 32), "TOO_LARGE"],
    // 1 byte short of 4 GiB: more than a load may take, refused before a byte is read
    [sparse("almost-4gib.txt", 2 ** 32 - 1), "MEMORY"],
    ["/dev/null", 0],
    [listFile("empty.txt", ""), 0],
    [listFile("three.txt", "cat\ncot\ncut\n"), 3],
  ];
  const out = exports.malloc(4);
  for (const [file, expected, skip] of cases) {
    if (skip) continue;
    const where = `${file}: ${expected}`;
    if (typeof expected === "number") {
      assert.equal(lx.openWordList(file).size, expected, where);
    } else {
      assert.throws(() => lx.openWordList(file), (error) => {
        assert.ok(error instanceof lexfind.LexfindError, `${error}`);
        assert.equal(error.code, expected, `${where}: ${error}`);
        return true;
      });
    }
    const at = cString(exports, file);
    const status = exports.lexfind_list_open(at, out);
    assert.equal(STATUS[status], typeof expected === "number" ? "OK" : expected, `lexfind_list_open, ${where}`);
    if (status === 0) exports.lexfind_list_close(new Uint32Array(exports.memory.buffer)[out >>> 2]);
    assert.equal(exports.lx_load(at), typeof expected === "number" ? 1 : 0, `lx_load, ${where}`);
    exports.free(at);
    assert.deepEqual(good.find("c%t"), ["cat", "cot"], `usable after ${where}`);
  }
  exports.free(out);
  good.free();
});

// The module reaches files only through the package's own import, never through emscripten's
// emulated system calls or WASI's, whose names tie the package to one emscripten.
test("the module imports no file-system call, and one file call of the package's own", () => {
  const imports = WebAssembly.Module.imports(new WebAssembly.Module(fs.readFileSync(wasmPath)));
  const systemCalls = imports.filter(({ module, name }) =>
    /^__syscall_|^fd_|^path_/.test(name) || module.startsWith("wasi"));
  assert.deepEqual(systemCalls, []);
  assert.deepEqual(imports.filter(({ module }) => module === "lexfind"),
    [{ module: "lexfind", name: "read_file", kind: "function" }]);
  // The export that import calls back gives a buffer only to the read in progress.
  const { exports } = lexfind.loadLexfindSync();
  for (const request of [0, 8, exports.malloc(64)]) {
    assert.equal(exports.lexfind_file_buffer(request, 16), 0, `${request}`);
  }
});

function openFails(file, code) {
  try {
    fs.closeSync(fs.openSync(file, "r"));
    return false;
  } catch (error) {
    return error.code === code;
  }
}

function measuresMore(file) {
  try {
    return fs.statSync(file).size > fs.readFileSync(file).length;
  } catch {
    return false;
  }
}

function cString(exports, text) {
  const bytes = Buffer.from(`${text}\0`);
  const at = exports.malloc(bytes.length) >>> 0;
  new Uint8Array(exports.memory.buffer).set(bytes, at);
  return at;
}

function randomLine(length) {
  const letters = Buffer.alloc(length + 1);
  let seed = 12345;
  for (let i = 0; i < length; ++i) {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    letters[i] = 97 + (seed >> 16) % 26;
  }
  letters[length] = 10;
  return letters;
}

test("a freed list gives its memory back: loading again takes no more", () => {
  const lx = lexfind.loadLexfindSync();
  const words = fs.readFileSync(LISTS.wamerican);
  const memory = () => lx.exports.memory.buffer.byteLength;
  const round = () => {
    const list = lx.wordList(words);
    list.find("*");
    list.free();
  };
  // The allocator settles in the first two rounds; a list not given back would grow the memory
  // by its index (about 10 MB) every round after.
  round();
  round();
  const settled = memory();
  for (let i = 0; i < 10; ++i) round();
  assert.equal(memory(), settled);
});

// Garbage collection, called by hand (node --expose-gc), frees a list that was dropped without
// free(): without the FinalizationRegistry every round would keep its list. Each round also drops
// an instance with a list of its own not freed, as a program that loads instances and lets them
// go does: the registry, which all instances share, frees that list too, and goes on freeing.
test("a list dropped without free() is freed when it is collected",
  { skip: typeof gc !== "function" && "needs node --expose-gc" }, async () => {
    const lx = lexfind.loadLexfindSync();
    const words = fs.readFileSync(LISTS.wamerican);
    const memory = () => lx.exports.memory.buffer.byteLength;
    // The memory six lists at once take: collection may come a round or two late, but twelve
    // lists never freed would take twice as much.
    const six = Array.from({ length: 6 }, () => lx.wordList(words));
    const sixLists = memory();
    for (const list of six) list.free();
    for (let round = 0; round < 12; ++round) {
      lx.wordList(words).find("*");
      lexfind.loadLexfindSync().wordList(Buffer.from("cat\n")).find("cat");
      gc();
      await new Promise((resolve) => setImmediate(resolve));
    }
    assert.ok(memory() <= sixLists, `${memory()} bytes after 12 lists dropped, ${sixLists} for six`);
  });

test("lexfind.wasm given as a Module, bytes, a path, a file: URL or a Response", async () => {
  const bytes = fs.readFileSync(wasmPath);
  const compiled = new WebAssembly.Module(bytes);
  const sources = [compiled, bytes, new Uint8Array(bytes).buffer, wasmPath, pathToFileURL(wasmPath),
    new Response(bytes, { headers: { "Content-Type": "application/wasm" } }),
    Promise.resolve(new Response(bytes))];
  for (const wasm of sources) {
    const lx = await lexfind.loadLexfind({ wasm });
    assert.deepEqual(lx.wordList(Buffer.from("cat\ncot\n")).find("c%t"), ["cat", "cot"]);
  }
  for (const wasm of sources.slice(0, 5)) {
    const lx = lexfind.loadLexfindSync({ wasm });
    assert.deepEqual(lx.wordList(Buffer.from("cat\n")).find("cat"), ["cat"]);
  }
  await assert.rejects(lexfind.loadLexfind({ wasm: path.join(folder, "missing.wasm") }), { code: "NOT_FOUND" });
  await assert.rejects(lexfind.loadLexfind({ wasm: 42 }), { code: "ARGUMENT" });
  assert.throws(() => lexfind.loadLexfindSync({ wasm: new Response(bytes) }), { code: "ARGUMENT" });
});

test("each instance has its own memory, and a module's lists stay its own", async () => {
  const [first, second] = await Promise.all([lexfind.loadLexfind(), lexfind.loadLexfind()]);
  assert.notEqual(first.exports.memory, second.exports.memory);
  assert.equal(first.module, second.module);  // compiled once
  const one = first.wordList(Buffer.from("cat\n"));
  const two = second.wordList(Buffer.from("cot\n"));
  assert.deepEqual([one.find("c%t"), two.find("c%t")], [["cat"], ["cot"]]);
});

// A worker thread of worker.mjs on workerData, with `transferList`; what it sends back.
function inWorker(workerData, transferList = []) {
  return new Promise((resolve, reject) => {
    const worker = new Worker(new URL("./worker.mjs", import.meta.url), { workerData, transferList });
    worker.once("message", resolve);
    worker.once("error", reject);
  });
}

// Each worker its own instance: one from lexfind.wasm beside the package and its list from a
// path, or one from the compiled module sent to it and its list from the bytes sent to it (the
// way to share a list), by import and by require.
test("worker threads each load a list of their own, from a path or from the bytes sent them", async () => {
  const lx = await lexfind.loadLexfind();
  const files = [LISTS.sample, LISTS.wamerican, listFile("small.txt", "cat\ncot\ncut\n")];
  const patterns = ["c%t", "*ing", "%%a%%%e%", "*"];
  const runs = [];
  for (const file of files) {
    for (const kind of ["import", "require"]) {
      runs.push({ file, kind, how: "path" });
      // A copy of the list's own, in an ArrayBuffer that goes over to the worker.
      const bytes = new Uint8Array(fs.readFileSync(file)).buffer;
      runs.push({ file, kind, how: "bytes", bytes, module: lx.module });
    }
  }
  const answers = await Promise.all(runs.map((run) =>
    inWorker({ ...run, patterns }, run.bytes ? [run.bytes] : [])));
  answers.forEach((answer, i) => {
    const { file, kind, how, bytes } = runs[i];
    const expected = expectedWords(file, patterns);
    patterns.forEach((pattern, j) =>
      assert.deepEqual(answer[j], asText(expected.get(pattern)), `${file}, ${kind}, ${how}: ${pattern}`));
    // The bytes went over: here they are gone, and say so.
    if (bytes) assert.throws(() => lx.wordList(bytes), { code: "ARGUMENT", message: /transferred/ });
  });
});

// The list of the Lexfind class belongs to the thread (to the instance of the module it runs on):
// a worker's finds give nothing until the worker loads a list, and its load is its own.
test("the Lexfind class keeps a list for each thread", async () => {
  const patterns = ["c%t", "*ing", "*"];
  const here = listFile("here.txt", "cat\ncot\nsing\n");
  for (const [kind, face] of [["import", lexfind], ["require", required]]) {
    const lx = new face.Lexfind();
    assert.ok(lx.load(here));
    const answer = await inWorker({ how: "class", kind, file: LISTS.sample, patterns });
    assert.deepEqual(answer.before, patterns.map(() => []), `${kind}: before the worker loads`);
    assert.equal(answer.loaded, true);
    const expected = expectedWords(LISTS.sample, patterns);
    patterns.forEach((pattern, i) =>
      assert.deepEqual(answer.after[i], asText(expected.get(pattern)), `${kind}: ${pattern} in the worker`));
    assert.deepEqual(lx.find("c%t"), ["cat", "cot"], `${kind}: the list here, after the worker's load`);
  }
});

// A worker that counts what reaches it, and says how much when asked.
function countingWorker() {
  const worker = new Worker(`
    const { parentPort } = require("node:worker_threads");
    let got = 0;
    parentPort.on("message", (message) => {
      if (message === "how many") parentPort.postMessage(got);
      else ++got;
    });`, { eval: true });
  return {
    worker,
    async count() {
      const answer = new Promise((resolve) => worker.once("message", resolve));
      worker.postMessage("how many");
      return answer;
    },
  };
}

test("a word list, an instance or a Lexfind object sent to another thread throws CLONE", async () => {
  const counting = countingWorker();
  const { port1, port2 } = new MessageChannel();
  let reachedPort = 0;
  port2.on("message", () => ++reachedPort);
  // how it is sent
  const sends = [
    ["postMessage to a worker", (object) => counting.worker.postMessage(object)],
    ["postMessage to a port", (object) => port1.postMessage(object)],
    ["postMessage, inside a message", (object) => port1.postMessage({ words: [object] })],
    ["structuredClone", (object) => structuredClone(object)],
  ];
  try {
    for (const [kind, face] of [["import", lexfind], ["require", required]]) {
      const lx = face.loadLexfindSync();
      const list = lx.wordList(Buffer.from("cat\ncot\n"));
      const old = new face.Lexfind();
      assert.ok(old.load(listFile("old.txt", "cat\ncut\n")));
      // what is sent, what the message says to do instead
      const objects = [
        [list, /Send the list's bytes/],
        [lx, /lexfind\.module/],
        [old, /new Lexfind\(\)/],
      ];
      for (const [object, says] of objects) {
        for (const [how, send] of sends) {
          const where = `${kind}, ${object.constructor.name}, ${how}`;
          assert.throws(() => send(object), (error) => {
            assertLexfindError(error, "CLONE", says, false, where);
            return true;
          });
        }
      }
      assert.deepEqual(list.find("c%t"), ["cat", "cot"], `${kind}: the list, after`);
      assert.deepEqual(old.find("c%t"), ["cat", "cut"], `${kind}: the Lexfind object, after`);
    }
    assert.equal(await counting.count(), 0, "messages that reached the worker");
    port1.postMessage("last");
    await new Promise((resolve) => port2.once("message", resolve));
    assert.equal(reachedPort, 1, "messages that reached the port: the last alone");
  } finally {
    port1.close();
    await counting.worker.terminate();
  }
});

test("main prints what the command-line host prints, and fails on a missing list", () => {
  const { main } = require("lexfind");
  const written = [];
  const write = process.stdout.write;
  process.stdout.write = (chunk) => written.push(Buffer.from(chunk));
  let status;
  try {
    status = main([LISTS.sample, "c%t", "*ing"]);
  } finally {
    process.stdout.write = write;
  }
  assert.equal(status, 0);
  const expected = expectedWords(LISTS.sample, ["c%t", "*ing"]);
  assert.deepEqual(Buffer.concat(written),
    Buffer.concat([...expected.get("c%t"), ...expected.get("*ing")].flatMap((word) => [word, Buffer.from("\n")])));
  const error = process.stderr.write;
  process.stderr.write = () => true;
  try {
    assert.equal(main([path.join(folder, "missing.txt"), "cat"]), 1);
  } finally {
    process.stderr.write = error;
  }
});
