// lexfind-node.mjs: what Node.js has and a browser has not: lexfind.wasm read from the package's
// folder, at once if need be (loadLexfindSync), word lists opened from a path (the module's one
// file import answered through fs), the Lexfind class of earlier versions with its one list for
// the thread (for each copy of the package in each thread), and the command line of
// docs/command-line.md (main; the package's bin, index.cjs). The Node entry points, node.mjs
// (import) and index.cjs (require), each make their face with nodeFace; the package build makes
// lexfind-node.cjs of this file for index.cjs, so it imports only Node's modules and
// lexfind-core, and never asks for its own URL.
import fs from "node:fs";
import url from "node:url";

import {
  FILE_ANSWERS, Letters, LexfindError, LexfindModule, Lines, STATUS_CODES, WordList, argumentError,
  asBytes, compileFrom, instantiate, instantiateSync, refuseClone,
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

  // The command line of docs/command-line.md (`npx lexfind`, `node index.cjs`): what it prints,
  // on standard output and standard error; the exit status.
  function main(args) {
    if (!Array.isArray(args) || args.some((arg) => typeof arg !== "string")) {
      throw argumentError("main takes the command line's arguments, an array of strings");
    }
    return runCommandLine(args, loadLexfindSync, wasmPath);
  }

  // What require("lexfind") gives, and the default export of import: the named exports, and
  // `default`, itself, so that a default import compiled to CommonJS (require("lexfind").default)
  // finds the same.
  const face = {
    Letters, Lexfind, LexfindError, LexfindModule, Lines, WordList, loadLexfind, loadLexfindSync,
    main,
  };
  face.default = face;
  return face;
}

// ---- The command line (docs/command-line.md, which the native and Python hosts share) ----

// What --help prints: the native host's usage, byte for byte.
const USAGE =
  "usage: lexfind [OPTION...] --words FILE [PATTERN...]\n" +
  "       lexfind [OPTION...] FILE [PATTERN...]\n" +
  "       lexfind --help | --version\n" +
  "Prints the words of the list FILE that each PATTERN lists, one a line, in the library's\n" +
  "order. With no PATTERN, reads the patterns from standard input, one a line. Patterns such\n" +
  "as c%t, ca*, *ing, *an*; include/lexfind_api.h tells both syntaxes and the orders.\n" +
  "\n" +
  "  --words FILE        the word list (else the first argument that is not an option)\n" +
  "  --count             print each pattern, a tab and how many words it lists, instead\n" +
  "  --time              print the load and search times on standard error\n" +
  "  --scored            the list's lines are word;score (a line with no score fails the\n" +
  "                      load, naming the line, unless --default-score is given)\n" +
  "  --separator C       the byte between word and score instead of ';' (with --scored);\n" +
  "                      tab and space are spelt tab and space\n" +
  "  --default-score N   the score of a line that has none (with --scored)\n" +
  "  --fold-case         the list's A to Z are the letters a to z, and the patterns' too\n" +
  "  --extended          the richer syntax: ? . [a-e] [^abc] @ (vowel) # (consonant), and\n" +
  "                      * anywhere; the pattern matches a word's letters whole\n" +
  "  --min-score N       leave out the words whose score is below N (with --scored)\n" +
  "  --by-score          highest score first, ties in the pattern's order (with --scored)\n" +
  "  --limit K           only the first K words of the order\n" +
  "  --exclude FILE      leave out the list's lines whose word is a line of FILE\n" +
  "  --scores            print each word, a tab and its score (with --scored)\n" +
  "  --letters           for a pattern without *, print for each position N a line\n" +
  "                      \"N: a=COUNT ...\" (the letters the words listed have there), then\n" +
  "                      \"total: COUNT\"\n" +
  "  --help, -h          print this and stop\n" +
  "  --version           print the version and stop\n" +
  "  --                  every argument after it is the list or a pattern\n" +
  "Exit status: 0 when every pattern was answered; 1 when the list or the --exclude file\n" +
  "could not be read, a library could not be loaded, or a pattern was refused or its search\n" +
  "failed; 2 for a command line it cannot take. docs/command-line.md tells it all.\n";

// The options that take no value, by name, and the field each sets.
const FLAGS = {
  "--count": "count", "--time": "time", "--help": "help", "--version": "version",
  "--scored": "scored", "--fold-case": "foldCase", "--extended": "extended",
  "--by-score": "byScore", "--scores": "scores", "--letters": "letters",
};
const VALUES = ["--words", "--separator", "--default-score", "--min-score", "--limit", "--exclude"];
const LARGEST_SIZE = 18446744073709551615n;  // the native host's size_t, for a --limit it takes

// A score as a scored list writes one: "-", "+" or neither, then the digits 0 to 9 and nothing
// else, within 32 bits; null for any other text.
function parseScore(text) {
  const negative = text.startsWith("-");
  const digits = negative || text.startsWith("+") ? text.slice(1) : text;
  if (!/^[0-9]+$/.test(digits)) return null;
  const value = BigInt(digits);
  if (value > (negative ? 2147483648n : 2147483647n)) return null;
  return Number(negative ? -value : value);
}

// The command line as the native host reads it: the options, or the first fault, in one line
// without the program's name. Parsing goes on after a fault so that --help is seen wherever it
// stands.
function parseCommandLine(args) {
  const options = {
    words: null, count: false, time: false, help: false, version: false, scored: false,
    separator: null, separatorText: "", defaultScore: null, foldCase: false, extended: false,
    minScore: null, byScore: false, limit: null, exclude: null, scores: false, letters: false,
    patterns: [],
  };
  let error = null;
  const fault = (text) => {
    if (error === null) error = text;
  };
  const free = [];
  let optionsEnd = false;
  for (let i = 0; i < args.length; ++i) {
    const arg = args[i];
    if (optionsEnd || arg.length < 2 || !arg.startsWith("--")) {
      if (!optionsEnd && arg === "-h") options.help = true;
      else free.push(arg);
      continue;
    }
    if (arg === "--") {
      optionsEnd = true;
      continue;
    }
    // --name VALUE or --name=VALUE
    const equals = arg.indexOf("=");
    const name = equals === -1 ? arg : arg.slice(0, equals);
    if (Object.prototype.hasOwnProperty.call(FLAGS, name)) {
      if (equals !== -1) fault(`${name} takes no value`);
      else options[FLAGS[name]] = true;
      continue;
    }
    if (!VALUES.includes(name)) {
      fault(`unknown option ${name} (lexfind --help lists the options)`);
      continue;
    }
    let text;
    if (equals !== -1) {
      text = arg.slice(equals + 1);
    } else if (i + 1 < args.length) {
      text = args[++i];
    } else {
      fault(`${name} needs a value`);
      continue;
    }
    switch (name) {
      case "--words":
        options.words = text;
        break;
      case "--exclude":
        options.exclude = text;
        break;
      case "--separator": {
        options.separatorText = text;
        const bytes = Buffer.from(text, "utf8");
        if (text === "tab") options.separator = 9;
        else if (text === "space") options.separator = 32;
        else if (bytes.length === 1) options.separator = bytes[0];
        else {
          options.separator = -1;
          fault(`--separator ${text}: not one byte (tab and space are spelt tab and space)`);
        }
        break;
      }
      case "--default-score":
      case "--min-score": {
        const score = parseScore(text);
        options[name === "--min-score" ? "minScore" : "defaultScore"] = score === null ? 0 : score;
        if (score === null) fault(`${name} ${text}: not a whole number from -2147483648 to 2147483647`);
        break;
      }
      default: {  // --limit
        const limit = /^[0-9]+$/.test(text) ? BigInt(text) : null;
        if (limit === null || limit > LARGEST_SIZE) {
          options.limit = 0;
          fault(`--limit ${text}: not a whole number, 0 or more`);
        } else {
          options.limit = Number(limit > 0xffffffffn ? 0xffffffffn : limit);
        }
      }
    }
  }
  if (error !== null || options.help || options.version) return { options, error };

  // The list: --words, else the first free argument.
  if (options.words === null) {
    if (free.length === 0) {
      return { options, error: "needs a word list: --words FILE, or FILE before the patterns" };
    }
    options.words = free.shift();
  }
  options.patterns = free.map((pattern) => Buffer.from(pattern, "utf8"));

  // Options that need another, and outputs that exclude each other.
  const needScored = [[options.separator !== null, "--separator"],
    [options.defaultScore !== null, "--default-score"], [options.minScore !== null, "--min-score"],
    [options.byScore, "--by-score"], [options.scores, "--scores"]];
  for (const [given, name] of needScored) {
    if (given && !options.scored) return { options, error: `${name} needs --scored` };
  }
  if (options.letters && options.count) fault("--letters and --count exclude each other");
  if (options.letters && options.scores) fault("--letters and --scores exclude each other");
  if (options.count && options.scores) fault("--count and --scores exclude each other");
  return { options, error };
}

// Any option from --scored to --letters: the search goes through the query calls.
function needsQuery(options) {
  return options.scored || options.separator !== null || options.defaultScore !== null ||
    options.foldCase || options.extended || options.minScore !== null || options.byScore ||
    options.limit !== null || options.exclude !== null || options.scores || options.letters;
}

const LF = Buffer.from("\n");

// Standard output, gathered and written in pieces of 64 KiB or so, and before each read of
// standard input, so that a program that writes a pattern and waits gets its answer.
class Output {
  constructor() {
    this.chunks = [];
    this.size = 0;
  }

  push(chunk) {
    this.chunks.push(chunk);
    this.size += chunk.length;
    if (this.size >= 65536) this.flush();
  }

  flush() {
    if (this.size === 0) return;
    const chunks = this.chunks;
    this.chunks = [];
    this.size = 0;
    process.stdout.write(chunks.length === 1 ? chunks[0] : Buffer.concat(chunks));
  }
}

// One line on standard error, "lexfind: " and its parts (strings, or the bytes of a pattern).
function tell(...parts) {
  process.stderr.write(Buffer.concat([Buffer.from("lexfind: "),
    ...parts.map((part) => (typeof part === "string" ? Buffer.from(part, "utf8") : part)), LF]));
}

// The milliseconds since `since`, to 6 significant digits, as the native host prints them.
function milliseconds(since) {
  return `${Number((performance.now() - since).toPrecision(6))}`;
}

// The lines of standard input, each read as it comes: the bytes before each LF, and the bytes
// after the last LF when there are any. Before each read, `before()`.
function* inputLines(before) {
  const chunk = Buffer.alloc(65536);
  let pending = [];
  for (;;) {
    before();
    let got;
    try {
      got = fs.readSync(0, chunk, 0, chunk.length, null);
    } catch (error) {
      if (error && error.code === "EAGAIN") {
        // Standard input left non-blocking by whoever started this process: wait for it.
        Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 10);
        continue;
      }
      got = 0;  // closed, or not readable (EOF on Windows): the end of the patterns
    }
    if (got === 0) break;
    const read = chunk.subarray(0, got);
    let start = 0;
    for (let end = read.indexOf(10); end !== -1; end = read.indexOf(10, start)) {
      pending.push(read.subarray(start, end));
      yield Buffer.concat(pending);
      pending = [];
      start = end + 1;
    }
    if (start < got) pending.push(Buffer.from(read.subarray(start)));
  }
  if (pending.length !== 0) yield Buffer.concat(pending);
}

// The words of the last search of `list` (text and offsets, as WordList#_search gives them), each
// followed by a tab and its score where `scores` are given, and an LF.
function wordLines(owner, search, scores) {
  const { text, offsets, count, size } = search;
  if (count === 0) return Buffer.alloc(0);
  const view = owner._numbers();
  const copy = Buffer.from(owner._bytes().slice(text, text + size).buffer);
  if (scores === null) {
    // The words' NULs become their LFs: the text is the output.
    for (let i = 1; i <= count; ++i) copy[view.getUint32(offsets + 4 * i, true) - 1] = 10;
    return copy;
  }
  const pieces = new Array(2 * count);
  let start = 0;
  for (let i = 0; i < count; ++i) {
    const end = view.getUint32(offsets + 4 * i + 4, true) - 1;
    pieces[2 * i] = copy.subarray(start, end);
    pieces[2 * i + 1] = Buffer.from(`\t${scores[i]}\n`);
    start = end + 1;
  }
  return Buffer.concat(pieces);
}

function letterLines(letters) {
  let text = "";
  for (let p = 0; p < letters.positions; ++p) {
    text += `${p + 1}:`;
    for (let x = 0; x < 26; ++x) {
      const count = letters.counts[26 * p + x];
      if (count !== 0) text += ` ${String.fromCharCode(97 + x)}=${count}`;
    }
    text += "\n";
  }
  return Buffer.from(`${text}total: ${letters.total}\n`);
}

// The reason of a LexfindError in the library's words (lexfind_status_text), where its code is
// a status of the library's; else its message.
function reasonOf(lexfind, error) {
  const status = STATUS_CODES.indexOf(error.code);
  return status > 0 ? lexfind._reason(status) : error.message.replace(/^lexfind: /, "");
}

// Runs the command line `args` on `lexfind` (a LexfindModule, made by `load`); the exit status.
function runCommandLine(args, load, wasmPath) {
  const { options, error } = parseCommandLine(args);
  if (options.help) {
    process.stdout.write(USAGE);
    return 0;
  }
  if (error !== null) {
    tell(error);
    return 2;
  }
  let lexfind;
  try {
    lexfind = load();
  } catch (failure) {
    if (!(failure instanceof LexfindError)) throw failure;
    tell(`cannot load ${wasmPath}: ${failure.message.replace(/^lexfind: /, "")}`);
    return 1;
  }
  if (options.version) {
    process.stdout.write(`lexfind ${lexfind.version}\n`);
    return 0;
  }
  const query = needsQuery(options);
  let list;
  const started = performance.now();
  try {
    list = query
      ? lexfind.openWordList(options.words, {
        scored: options.scored,
        separator: options.separator === null ? undefined : options.separator,
        defaultScore: options.defaultScore,
        foldCase: options.foldCase,
      })
      : lexfind.openWordList(options.words);
  } catch (failure) {
    if (!(failure instanceof LexfindError)) throw failure;
    if (failure.code === "ARGUMENT" && options.separator !== null) {
      tell(`--separator ${options.separatorText}: not a separator a scored list can take ` +
        `(${lexfind._reason(1)})`);
      return 2;
    }
    tell(`cannot read the word list ${options.words}: `,
      failure.code === "SCORE" ? `line ${failure.line}: ` : "", reasonOf(lexfind, failure));
    return 1;
  }
  if (options.time) tell(`loaded ${options.words} in ${milliseconds(started)} ms`);

  let search;
  try {
    search = query ? searchOptions(lexfind, list, options) : undefined;
  } catch (failure) {
    if (!(failure instanceof LexfindError)) throw failure;
    tell(failure.message.replace(/^lexfind: /, ""));
    return 1;
  }
  if (search === null) return 1;  // told

  const output = new Output();
  let allFound = true;
  const run = (given) => {
    // The plain search reads a pattern as a C string, up to a NUL.
    const end = query ? -1 : given.indexOf(0);
    const pattern = end === -1 ? given : given.subarray(0, end);
    const start = performance.now();
    let found;
    let out;
    try {
      if (options.letters) {
        const letters = list.letters(pattern, search);
        found = letters.total;
        out = letterLines(letters);
      } else if (options.count) {
        found = list.count(pattern, search);
        out = Buffer.concat([given, Buffer.from(`\t${found}\n`)]);
      } else {
        const results = list._search(pattern, search);
        found = results.count;
        out = wordLines(results.owner, results, options.scores ? list._scores(results.owner, found) : null);
      }
    } catch (failure) {
      if (!(failure instanceof LexfindError)) throw failure;
      allFound = false;
      tell(given, ": ", failure.offset === undefined ? "" : `byte offset ${failure.offset}: `,
        reasonOf(lexfind, failure));
      return;
    }
    if (options.time) tell(given, `: ${found} results in ${milliseconds(start)} ms`);
    output.push(out);
  };
  if (options.patterns.length !== 0) {
    for (const pattern of options.patterns) run(pattern);
  } else {
    for (const pattern of inputLines(() => output.flush())) run(pattern);
  }
  output.flush();
  return allFound ? 0 : 1;
}

// The options of each search: the query's, and the lines of --exclude left out. null when the
// --exclude file cannot be read (told).
function searchOptions(lexfind, list, options) {
  const search = {
    extended: options.extended, byScore: options.byScore, minScore: options.minScore,
    limit: options.limit,
  };
  if (options.exclude === null) return search;
  let file;
  try {
    file = lexfind.openWordList(options.exclude);
  } catch (failure) {
    if (!(failure instanceof LexfindError)) throw failure;
    tell(`cannot read the --exclude file ${options.exclude}: ${reasonOf(lexfind, failure)}`);
    return null;
  }
  // Byte for byte: each word as a latin1 string, one character a byte.
  const leftOut = new Set();
  for (let line = 0, size = file.size; line < size; ++line) leftOut.add(latin1Word(file, line));
  file.free();
  search.exclude = lexfind.lines();
  if (leftOut.size !== 0) {
    for (let line = 0, size = list.size; line < size; ++line) {
      if (leftOut.has(latin1Word(list, line))) search.exclude.add(line);
    }
  }
  return search;
}

// The bytes of the word on `line` as a string of one character a byte, to compare words byte for
// byte.
function latin1Word(list, line) {
  const owner = list._handles();
  const [at, length] = list._wordAt(owner, line);
  return Buffer.from(owner._bytes().buffer, at, length).toString("latin1");
}

export { nodeFace };
