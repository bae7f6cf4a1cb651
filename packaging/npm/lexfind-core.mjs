// lexfind-core.mjs: the package's own code around lexfind.wasm, the same for every environment.
// The entry points (index.mjs for browsers and bundlers, index.cjs and node.mjs for Node) find
// and compile the module, then hand it here; the package build makes lexfind-core.cjs of this
// file for index.cjs, so it imports nothing and never asks for its own URL.
//
// The module is the core with its handle-based C interface (api/lexfind_api.h). It is
// instantiated with the imports below, which stand in for the JavaScript emscripten would write:
// memory growth, and the one file call of the package's own that a load from a path makes
// (lexfind.read_file, see index/word_file_wasm.cpp), which the host's `files` answer (Node's fs,
// see lexfind-node.mjs) or, without one, refuse. Each word list is a list handle and the result
// object its searches fill. A search calls into the module twice (lexfind_find, then
// lexfind_results_lines) and gets each word as its line in the list; the list keeps one string
// per line, made the first time a search lists that line (the words still missing decoded
// together, through one TextDecoder call over their bytes, split at the NULs), so that a result
// list of words seen before is an array of strings the list already has. A search with options
// goes through lexfind_search instead, with the one query of the instance, set by the calls of
// lexfind_query_set_... where its options differ from the last search's; its results are read
// the same way. A set of lines (Lines) is a lexfind_lines and a Set of the same numbers, which
// answers has(), size and iteration here; the letters that fit (Letters) are a copy of the
// counts lexfind_results_letters hands out.

// Statuses of the C interface, by number, as error codes.
const STATUS_CODES = ["OK", "ARGUMENT", "NOT_FOUND", "ACCESS", "DIRECTORY", "READ", "TOO_LARGE",
  "MEMORY", "SCORE", "NO_SCORES", "PATTERN_BYTE", "PATTERN_SET", "PATTERN_RANGE", "PATTERN_EMPTY",
  "PATTERN_STAR"];
const SCORE = 8;
// The statuses of a pattern its syntax refuses: the search names the byte offset of the fault.
const FIRST_PATTERN_FAULT = 10;
const LAST_PATTERN_FAULT = 14;

// Options of lexfind_list_open_with and of a query (include/lexfind_api.h).
const OPEN_SCORED = 1;
const OPEN_DEFAULT_SCORE = 2;
const OPEN_FOLD_CASE = 4;
const NO_LIMIT = 0xffffffff;  // LEXFIND_NO_LIMIT: the largest size_t, 32-bit in the module

// The most the module's memory may grow to: what emscripten_get_heap_max answers (one page short
// of 4 GiB, as emscripten's own code says, so that a size never wraps to 0 in 32 bits). The
// library's memory budget starts from it.
const HEAP_MAX = 4294967296 - 65536;
const PAGE = 65536;

// What the module's one file import, lexfind.read_file, answers, by number: the same table as
// index/word_file_wasm.cpp's. The host's `files` (lexfind-node.mjs) answers with these.
const FILE_ANSWERS = {
  READ: 0, NOT_FOUND: 1, ACCESS: 2, DIRECTORY: 3, NOT_READ: 4, NO_BUFFER: 5,
};

// The error every failure of the package throws: `code` is the reason ("MEMORY", "TOO_LARGE",
// "NOT_FOUND", "ARGUMENT", ...), `cause` the error of the platform's underneath, where there is
// one; a scored list's line without a score adds `line`, a pattern its syntax refuses `offset` and
// `pattern`. An argument of the wrong kind throws a LexfindTypeError: a TypeError, as the
// platform's own calls throw for one, that is a LexfindError all the same; a number out of its
// range a LexfindRangeError, a RangeError likewise. All carry a mark that `instanceof
// LexfindError` looks for, registered under a global symbol, so that the test holds for every
// error the package throws, whichever copy of the package threw it (import and require each load
// their own: lexfind-core.cjs and lexfind-core.mjs).
const ERROR_MARK = Symbol.for("lexfind.LexfindError");

class LexfindError extends Error {
  constructor(message, code, cause) {
    super(message, cause === undefined ? undefined : { cause });
    this.name = "LexfindError";
    this.code = code;
  }

  static [Symbol.hasInstance](value) {
    // A class derived from this one tests as classes do.
    if (this !== LexfindError) return Function.prototype[Symbol.hasInstance].call(this, value);
    return typeof value === "object" && value !== null && value[ERROR_MARK] === true;
  }
}

class LexfindTypeError extends TypeError {
  constructor(message, code) {
    super(message);
    this.name = "LexfindError";
    this.code = code;
  }
}

class LexfindRangeError extends RangeError {
  constructor(message, code) {
    super(message);
    this.name = "LexfindError";
    this.code = code;
  }
}

for (const kind of [LexfindError, LexfindTypeError, LexfindRangeError]) {
  Object.defineProperty(kind.prototype, ERROR_MARK, { value: true });
}

function argumentError(message) {
  return new LexfindTypeError(`lexfind: ${message}`, "ARGUMENT");
}

function rangeError(message) {
  return new LexfindRangeError(`lexfind: ${message}`, "ARGUMENT");
}

// `error` as a LexfindError: itself if it is one, else one with `code` that says `what` failed
// and why, the error itself as its cause.
function asLexfindError(error, code, what) {
  if (error instanceof LexfindError) return error;
  const reason = error instanceof Error ? error.message : String(error);
  return new LexfindError(`lexfind: ${what}: ${reason}`, code, error);
}

// A word list, an instance of the module and a Lexfind object live in one thread: their words are
// in the memory of an instance of the module there. Structured clone (postMessage,
// structuredClone) copies an object's own enumerable properties in order, reading each, and the
// objects they hold in turn. So each of these objects has first a property `notCloneable`, which
// holds an object of its kind whose one property is a getter that throws: sending one to another
// thread fails with a LexfindError that says how to share instead, rather than arriving as a husk
// or failing on some part inside in the platform's own words. The getter is one level down so
// that reading the property itself (a debugger's view of a list, a spread) throws nothing.
const CLONE_MESSAGES = {
  WordList: "a word list cannot be sent to another thread or cloned (postMessage, " +
    "structuredClone): it lives in the memory of its module in this thread. Send the list's " +
    "bytes (an ArrayBuffer, which may be transferred) and load them there with wordList(bytes)",
  LexfindModule: "an instance of the module cannot be sent to another thread or cloned " +
    "(postMessage, structuredClone): send its compiled module (lexfind.module) and call " +
    "loadLexfind({ wasm: module }) there",
  Lexfind: "a Lexfind object cannot be sent to another thread or cloned (postMessage, " +
    "structuredClone): its word list belongs to this thread. Make a new Lexfind() there and load " +
    "the list in it",
  Lines: "a set of lines cannot be sent to another thread or cloned (postMessage, " +
    "structuredClone): it lives in the memory of its module in this thread. Send its lines " +
    "([...lines], an array of numbers) and make a set of them there with lexfind.lines(numbers)",
};

const NOT_CLONEABLE = {};
for (const [kind, message] of Object.entries(CLONE_MESSAGES)) {
  NOT_CLONEABLE[kind] = Object.freeze(Object.defineProperty({}, "clone", {
    enumerable: true,
    get() {
      throw new LexfindError(`lexfind: ${message}`, "CLONE");
    },
  }));
}

// Called first in the constructor of a kind of CLONE_MESSAGES, so that the property comes first.
function refuseClone(object, kind) {
  object.notCloneable = NOT_CLONEABLE[kind];
}

// The bytes of a BufferSource (Uint8Array, any other view, ArrayBuffer, Node's Buffer), without a
// copy; null for anything else. Bytes whose ArrayBuffer was transferred (postMessage with a
// transfer list detaches it here) are refused: they would pass for no bytes at all.
function asBytes(value) {
  let bytes;
  if (value instanceof Uint8Array) {
    bytes = value;
  } else if (ArrayBuffer.isView(value) || value instanceof ArrayBuffer ||
    (typeof SharedArrayBuffer !== "undefined" && value instanceof SharedArrayBuffer)) {
    try {
      bytes = ArrayBuffer.isView(value)
        ? new Uint8Array(value.buffer, value.byteOffset, value.byteLength)
        : new Uint8Array(value);
    } catch (error) {
      throw transferred();  // a view over a detached buffer cannot be made
    }
  } else {
    return null;
  }
  if (bytes.length === 0 && isDetached(bytes.buffer)) throw transferred();
  return bytes;
}

function isDetached(buffer) {
  if (typeof buffer.detached === "boolean") return buffer.detached;
  try {
    new Uint8Array(buffer, 0, 0);
    return false;
  } catch (error) {
    return true;
  }
}

function transferred() {
  return argumentError("these bytes were transferred to another thread (their ArrayBuffer is detached); " +
    "keep a copy (bytes.slice()) to use them here too");
}

const encoder = new TextEncoder();
// Bytes that are not UTF-8 become U+FFFD, one for each maximal invalid sequence (the Encoding
// Standard's rule, what Node's Buffer#toString gives too). A NUL byte is never part of a
// sequence, so decoding the NUL-separated words at once gives what decoding each would.
const decoder = new TextDecoder("utf-8");

// The lists and sets of lines collected without free(), freed then: one registry for every
// instance, which lives as long as the package does. (With a registry of each instance's own,
// collected with it, Node 20 was seen to run no more cleanups at all, of any registry, once a few
// instances had gone.) The holdings keep the instance until its object is freed, as the object
// itself did: { owner, list, results } for a list, { owner, lines } for a set of lines.
const droppedLists = typeof FinalizationRegistry === "function"
  ? new FinalizationRegistry((handles) => {
    try {
      handles.owner._release(handles);
    } catch (error) {
      // the instance is marked stopped, and says so at its next call
    }
  })
  : null;

// The options of a list's open and of a search, checked: each is an object of these names or
// nothing (undefined or null).
const OPEN_OPTIONS = ["scored", "separator", "defaultScore", "foldCase"];
const SEARCH_OPTIONS = ["extended", "minScore", "byScore", "limit", "exclude"];

function checkNames(options, names, what) {
  if (typeof options !== "object") {
    throw argumentError(`the options of ${what} are an object: { ${names.join(", ")} }`);
  }
  for (const name of Object.keys(options)) {
    if (!names.includes(name)) {
      throw argumentError(`${what} has no option ${name} (it takes ${names.join(", ")})`);
    }
  }
}

function flagOf(value, name) {
  if (value === undefined || value === null) return false;
  if (typeof value !== "boolean") throw argumentError(`the option ${name} is true or false`);
  return value;
}

// A score: a whole number of 32 bits, as a scored list's lines give them.
function scoreOf(value, name) {
  if (typeof value !== "number") throw argumentError(`${name} is a number`);
  if (!Number.isInteger(value) || value < -2147483648 || value > 2147483647) {
    throw rangeError(`${name} ${value}: not a whole number from -2147483648 to 2147483647`);
  }
  return value;
}

// A line of a list: 0 to 2^32 - 1, as the library numbers them.
function lineOf(value) {
  if (typeof value !== "number") throw argumentError("a line is a number (0 for the first)");
  if (!Number.isInteger(value) || value < 0 || value > 0xffffffff) {
    throw rangeError(`line ${value}: not a whole number from 0 to 4294967295`);
  }
  return value;
}

// Whether a search was given options: an object. Anything else in their place is none, as
// before searches took options, so that `patterns.map(list.find, list)` (which passes an index
// there) still lists each pattern's words.
function searchOptionsGiven(options) {
  return typeof options === "object" && options !== null;
}

// The options of wordList and openWordList as the numbers lexfind_list_open_with takes; null for
// none, which opens the list as lexfind_list_open does.
function openOptionsOf(options) {
  if (options === undefined || options === null) return null;
  checkNames(options, OPEN_OPTIONS, "a word list");
  const scored = flagOf(options.scored, "scored");
  let separator = 59;  // ";"
  const given = options.separator;
  if (given !== undefined && given !== null) {
    if (typeof given === "string") {
      if (given.length !== 1 || given.charCodeAt(0) > 0x7f) {
        throw rangeError(`the separator ${JSON.stringify(given)} is not one byte: give one ASCII ` +
          "character, or the byte's number (0 to 255)");
      }
      separator = given.charCodeAt(0);
    } else if (typeof given === "number") {
      if (!Number.isInteger(given) || given < 0 || given > 255) {
        throw rangeError(`the separator ${given} is not a byte's number (0 to 255)`);
      }
      separator = given;
    } else {
      throw argumentError("the separator is one ASCII character, or a byte's number");
    }
  }
  const hasDefault = options.defaultScore !== undefined && options.defaultScore !== null;
  const defaultScore = hasDefault ? scoreOf(options.defaultScore, "defaultScore") : 0;
  if (!scored && ((given !== undefined && given !== null) || hasDefault)) {
    throw new LexfindError("lexfind: separator and defaultScore are options of a scored list: " +
      "give scored: true too", "ARGUMENT");
  }
  return {
    flags: (scored ? OPEN_SCORED : 0) | (hasDefault ? OPEN_DEFAULT_SCORE : 0) |
      (flagOf(options.foldCase, "foldCase") ? OPEN_FOLD_CASE : 0),
    separator,
    defaultScore,
  };
}

// One instance of lexfind.wasm, with its own memory: the object loadLexfind() gives. Word lists
// belong to the instance they were made in.
class LexfindModule {
  constructor(wasmModule, files) {
    refuseClone(this, "LexfindModule");
    this._module = wasmModule;
    this._files = files;
    this._broken = false;
    this._exports = null;
    this._memory = null;
    this._u8 = null;
    this._view = null;
    this._words32 = null;
  }

  // The compiled module, to hand to a worker (postMessage) for its own loadLexfind({ wasm }).
  get module() {
    return this._module;
  }

  // The instance's exports: the C interfaces themselves, the handle-based one (lexfind_api.h) and
  // the four exports of lexfind.h, with malloc, free and the memory, for a host that calls them
  // directly. Strings go in as NUL-terminated bytes placed with malloc.
  get exports() {
    this._check();
    return this._exports;
  }

  // The imports of the module; `this` is bound before the instance exists, and the memory is
  // the instance's own (exported).
  _imports() {
    const files = this._files;
    return {
      env: {
        abort: () => {
          this._broken = true;
          throw new WebAssembly.RuntimeError("lexfind: the module stopped (abort)");
        },
        emscripten_get_heap_max: () => HEAP_MAX,
        emscripten_resize_heap: (requested) => this._grow(requested >>> 0),
        emscripten_memcpy_big: (to, from, count) => {
          from >>>= 0;
          this._bytes().copyWithin(to >>> 0, from, from + (count >>> 0));
        },
      },
      // The module's one file call: the file at `path` (NUL-terminated bytes) read whole, into a
      // buffer the module gives for the size measured (lexfind_file_buffer(request, size), which
      // charges the load for it first and gives 0 when it refuses). The host's files.read does
      // the reading; without files (a browser) there is no file under any path. Nothing thrown
      // here may reach the module: every failure is an answer.
      lexfind: {
        read_file: (path, request) => {
          if (!files) return FILE_ANSWERS.NOT_FOUND;
          const buffer = (size) => {
            let at;
            try {
              at = this._exports.lexfind_file_buffer(request, size) >>> 0;
            } catch (error) {
              this._fault(error);
              return null;
            }
            // Taken after the call, which may have grown the memory.
            return at === 0 ? null : this._bytes().subarray(at, at + size);
          };
          let answer;
          try {
            answer = files.read(this._cString(path), buffer);
          } catch (error) {
            return FILE_ANSWERS.NOT_READ;
          }
          return Number.isInteger(answer) ? answer : FILE_ANSWERS.NOT_READ;
        },
      },
    };
  }

  _attach(instance) {
    const missing = REQUIRED_EXPORTS.find((name) => typeof instance.exports[name] !== "function");
    if (missing !== undefined || !(instance.exports.memory instanceof WebAssembly.Memory)) {
      throw new LexfindError(`lexfind: the module is not lexfind.wasm (no export ${missing || "memory"})`,
        "ARGUMENT");
    }
    this._exports = instance.exports;
    this._memory = instance.exports.memory;
    this._renew();
    this._call("__wasm_call_ctors");
    // Room for the outputs of a call (the three of lexfind_results_text, a list and its failed
    // line, ...) and, at out + 12, the error offset of a search; a pattern buffer that grows with
    // the longest pattern asked for.
    this._out = this._malloc(16);
    this._patternAt = 0;
    this._patternRoom = 0;
    this._patternBuffer(64);
    // The one query of the instance, made by its first search with options, and what it was last
    // set to: a search sets only what differs.
    this._queryAt = 0;
    this._querySet = { syntax: 0, order: 0, minimum: null, limit: NO_LIMIT, excluded: 0 };
  }

  // Grows the memory to at least `requested` bytes, by a fifth more where it can (at most 96 MiB
  // more), as emscripten's own code does, so that a load that grows step by step does not grow
  // the memory at every step. 1 when grown, 0 when not: malloc then fails and the library
  // answers LEXFIND_ERROR_MEMORY.
  _grow(requested) {
    const old = this._memory.buffer.byteLength;
    if (requested > HEAP_MAX) return 0;
    const generous = Math.min(old * 1.2, requested + 96 * 1024 * 1024);
    for (const wanted of [Math.max(requested, generous), requested]) {
      const target = Math.min(HEAP_MAX, Math.ceil(wanted / PAGE) * PAGE);
      try {
        this._memory.grow((target - old) / PAGE);
        return 1;
      } catch (error) {
        // a smaller step may still fit
      }
    }
    return 0;
  }

  // The memory as bytes, as a DataView for the module's 32-bit numbers (little-endian), and as
  // 32-bit numbers for arrays the module hands out (aligned, and little-endian as every engine
  // that runs WebAssembly is); new views once the memory has grown, which detaches the old ones.
  // A call into the module that may allocate may grow it: views are taken after such calls.
  // Growing detaches the memory's buffer, and a view of a detached buffer has length 0 (the
  // memory itself never has), which is quicker to ask than the memory's buffer.
  _bytes() {
    if (this._u8.length === 0) this._renew();
    return this._u8;
  }

  _numbers() {
    if (this._u8.length === 0) this._renew();
    return this._view;
  }

  _u32s() {
    if (this._u8.length === 0) this._renew();
    return this._words32;
  }

  _renew() {
    this._u8 = new Uint8Array(this._memory.buffer);
    this._view = new DataView(this._memory.buffer);
    this._words32 = new Uint32Array(this._memory.buffer);
  }

  _u32(at) {
    return this._numbers().getUint32(at, true);
  }

  _cString(at) {
    const bytes = this._bytes();
    let end = at >>> 0;
    while (bytes[end] !== 0) ++end;
    return bytes.slice(at >>> 0, end);
  }

  _malloc(size) {
    const at = this._call("malloc", size) >>> 0;
    if (at === 0) throw new LexfindError("lexfind: out of memory", "MEMORY");
    return at;
  }

  _check() {
    if (this._broken) {
      throw new LexfindError("lexfind: the module stopped after an internal error; load it again",
        "ABORTED");
    }
  }

  // Calls an export; a trap inside (which only a fault of the library could cause) leaves the
  // instance unusable, and says so from then on. The searches call their exports directly, with
  // the same catch (_fault), to spare a call's arguments an array.
  _call(name, ...args) {
    this._check();
    try {
      return this._exports[name](...args);
    } catch (error) {
      throw this._fault(error);
    }
  }

  // Marks the instance stopped after a trap inside it (`error`, or a failure of its allocator),
  // and gives the error to throw.
  _fault(error) {
    this._broken = true;
    return asLexfindError(error, "ABORTED", "the module stopped after an internal error; load it again");
  }

  // Puts `bytes` where the module can read them, in a block of their own, which the caller frees.
  // The address.
  _place(bytes) {
    const at = this._malloc(Math.max(bytes.length, 1));
    this._bytes().set(bytes, at);
    return at;
  }

  // Puts a pattern (a string, as UTF-8, or bytes) in the pattern buffer, which grows with the
  // longest pattern asked for; its length in bytes.
  _placePattern(pattern) {
    if (typeof pattern === "string") {
      // Most patterns are a few ASCII characters: written byte by byte, which spares encodeInto
      // a view of its own.
      const length = pattern.length;
      if (length <= this._patternRoom) {
        const bytes = this._bytes();
        const at = this._patternAt;
        let i = 0;
        for (; i < length; ++i) {
          const code = pattern.charCodeAt(i);
          if (code >= 0x80) break;
          bytes[at + i] = code;
        }
        if (i === length) return length;
      }
      const room = 3 * pattern.length;  // UTF-8 takes at most 3 bytes a UTF-16 unit
      this._patternBuffer(room);
      const target = this._bytes().subarray(this._patternAt, this._patternAt + room);
      return encoder.encodeInto(pattern, target).written;
    }
    const bytes = asBytes(pattern);
    if (bytes === null) throw argumentError("a pattern is a string or bytes (Uint8Array)");
    this._patternBuffer(bytes.length);
    this._bytes().set(bytes, this._patternAt);
    return bytes.length;
  }

  _patternBuffer(room) {
    if (room <= this._patternRoom) return;
    if (this._patternAt !== 0) this._call("free", this._patternAt);
    this._patternAt = 0;
    this._patternRoom = 0;
    const size = Math.max(room, 64);
    this._patternAt = this._malloc(size);
    this._patternRoom = size;
  }

  _fail(status, what) {
    const code = STATUS_CODES[status] || "UNKNOWN";
    return new LexfindError(`lexfind: ${what}: ${this._reason(status)}`, code);
  }

  // What a status means, in the library's words (lexfind_status_text).
  _reason(status) {
    return this._text(this._call("lexfind_status_text", status));
  }

  // The failure of a search: a pattern its syntax refuses names the byte offset of the fault
  // (from out + 12, where the search put it) and carries it, with the pattern.
  _searchFailure(status, pattern, what) {
    if (status < FIRST_PATTERN_FAULT || status > LAST_PATTERN_FAULT) return this._fail(status, what);
    const offset = this._u32(this._out + 12);
    const error = this._fail(status, `${what}: byte offset ${offset}`);
    error.offset = offset;
    error.pattern = pattern;
    return error;
  }

  _text(at) {
    return decoder.decode(this._cString(at));
  }

  // The library's version, "major.minor.patch".
  get version() {
    return this._text(this._call("lexfind_version"));
  }

  // A word list from its bytes: every LF-ended line is a word (see WordList), or with options a
  // word and a score (scored, separator, defaultScore), A to Z as a to z (foldCase). The bytes
  // are copied; the caller may reuse them.
  wordList(bytes, options) {
    this._check();
    const source = asBytes(bytes);
    if (source === null) {
      throw argumentError(typeof bytes === "string"
        ? "a word list is bytes (Uint8Array, ArrayBuffer): encode text with TextEncoder, or give a path to openWordList"
        : "not a word list: expected its bytes (Uint8Array, ArrayBuffer)");
    }
    const opening = openOptionsOf(options);
    // 4 GiB and more cannot even be handed over: the library's numbers are 32-bit.
    if (source.length >= HEAP_MAX) {
      throw new LexfindError("lexfind: cannot load the word list: word list too large (4 GiB or more)",
        "TOO_LARGE");
    }
    let at = 0;
    try {
      at = this._place(source);
      return opening === null
        ? this._open("lexfind_list_from_bytes", [at, source.length], "cannot load the word list")
        : this._open("lexfind_list_from_bytes_with", [at, source.length, opening.flags,
          opening.separator, opening.defaultScore], "cannot load the word list", opening);
    } finally {
      if (at !== 0 && !this._broken) this._call("free", at);
    }
  }

  // A word list from the file at `path` (a string, or its bytes): read by the library as the
  // native one reads it, with wordList's options. Only where the host has files (Node).
  openWordList(path, options) {
    this._check();
    if (!this._files) {
      throw argumentError("openWordList needs a file system (Node.js); give the list's bytes to wordList");
    }
    const name = this._files.pathBytes(path);
    if (name === null) throw argumentError("a path is a string, a file: URL or bytes");
    const opening = openOptionsOf(options);
    const terminated = new Uint8Array(name.length + 1);
    terminated.set(name);
    const at = this._place(terminated);
    const what = `cannot open ${decoder.decode(name)}`;
    try {
      return opening === null
        ? this._open("lexfind_list_open", [at], what)
        : this._open("lexfind_list_open_with", [at, opening.flags, opening.separator,
          opening.defaultScore], what, opening);
    } finally {
      if (!this._broken) this._call("free", at);
    }
  }

  // Opens a list through `call`, whose last outputs are the list (at out) and, with `opening`
  // (the options of lexfind_list_open_with), the line that has no score (at out + 4).
  _open(call, args, what, opening) {
    const out = this._out;
    const status = opening === undefined ? this._call(call, ...args, out)
      : this._call(call, ...args, out, out + 4);
    if (status !== 0) throw this._openFailure(status, what, opening);
    const list = this._u32(out);
    const made = this._call("lexfind_results_create", out);
    if (made !== 0) {
      this._call("lexfind_list_close", list);
      throw this._fail(made, what);
    }
    const results = this._u32(out);
    const wordList = new WordList(this, list, results);
    if (droppedLists) droppedLists.register(wordList, { owner: this, list, results }, wordList);
    return wordList;
  }

  _openFailure(status, what, opening) {
    if (status === SCORE) {
      const line = this._u32(this._out + 4);
      const error = this._fail(status, `${what}: line ${line}`);
      error.line = line;
      return error;
    }
    // The path and the options are the library's to take, and the flags are known ones: what it
    // refuses is the separator.
    if (status === 1 && opening !== undefined) {
      return new LexfindError(`lexfind: ${what}: the separator ${separatorText(opening.separator)} is ` +
        "not one a scored list can take (any byte but LF, CR and a to z)", "ARGUMENT");
    }
    return this._fail(status, what);
  }

  // A new set of lines for searches of this instance's lists to leave out (the option exclude),
  // holding `lines` (any iterable of line numbers: an array, a findLines result) to begin with.
  lines(lines) {
    this._check();
    if (lines !== undefined && lines !== null &&
      (typeof lines !== "object" || typeof lines[Symbol.iterator] !== "function")) {
      throw argumentError("the lines to begin with are an iterable of numbers (an array, a Uint32Array)");
    }
    const out = this._out;
    const status = this._call("lexfind_lines_create", out);
    if (status !== 0) throw this._fail(status, "making a set of lines");
    const handle = this._u32(out);
    const set = new Lines(this, handle);
    if (droppedLists) droppedLists.register(set, { owner: this, lines: handle }, set);
    if (lines !== undefined && lines !== null) {
      try {
        for (const line of lines) set.add(line);
      } catch (error) {
        set.free();
        throw error;
      }
    }
    return set;
  }

  // The query of a search with `options` (SEARCH_OPTIONS), set to them: its address.
  _query(options) {
    checkNames(options, SEARCH_OPTIONS, "a search");
    const syntax = flagOf(options.extended, "extended") ? 1 : 0;
    const order = flagOf(options.byScore, "byScore") ? 1 : 0;
    const minimum = options.minScore === undefined || options.minScore === null ? null
      : scoreOf(options.minScore, "minScore");
    let limit = NO_LIMIT;
    const given = options.limit;
    if (given !== undefined && given !== null && given !== Infinity) {
      if (typeof given !== "number") throw argumentError("the option limit is a number");
      if (!Number.isInteger(given) || given < 0) {
        throw rangeError(`limit ${given}: not a whole number, 0 or more`);
      }
      limit = Math.min(given, NO_LIMIT);  // a list has fewer than 2^32 words
    }
    let excluded = 0;
    const exclude = options.exclude;
    if (exclude !== undefined && exclude !== null) {
      if (!(exclude instanceof Lines)) throw argumentError("the option exclude is a set of lines: lexfind.lines()");
      if (exclude._owner !== this) {
        throw argumentError("these lines belong to another instance of the module: make them with this one's lines()");
      }
      excluded = exclude._handle();
    }
    const exports = this._exports;
    const set = this._querySet;
    try {
      if (this._queryAt === 0) {
        const made = exports.lexfind_query_create(this._out);
        if (made !== 0) throw this._fail(made, "making a query");
        this._queryAt = this._u32(this._out);
      }
      const query = this._queryAt;
      if (set.syntax !== syntax) exports.lexfind_query_set_syntax(query, set.syntax = syntax);
      if (set.order !== order) exports.lexfind_query_set_order(query, set.order = order);
      if (set.minimum !== minimum) {
        exports.lexfind_query_set_min_score(query, minimum === null ? 0 : 1, minimum === null ? 0 : minimum);
        set.minimum = minimum;
      }
      if (set.limit !== limit) exports.lexfind_query_set_limit(query, set.limit = limit);
      if (set.excluded !== excluded) exports.lexfind_query_set_excluded(query, set.excluded = excluded);
      return query;
    } catch (error) {
      throw error instanceof LexfindError ? error : this._fault(error);
    }
  }

  // Frees a list's handles, or a set of lines': by free(), which throws what went wrong, or by
  // the registry, after the object was collected, where nothing may be thrown (a stopped
  // instance says so at its next call).
  _release(handles) {
    if (this._broken) return;
    if (handles.lines !== undefined) {
      // The query keeps no pointer to a set that is gone.
      if (this._querySet.excluded === handles.lines) {
        this._call("lexfind_query_set_excluded", this._queryAt, 0);
        this._querySet.excluded = 0;
      }
      this._call("lexfind_lines_free", handles.lines);
      return;
    }
    this._call("lexfind_results_free", handles.results);
    this._call("lexfind_list_close", handles.list);
  }

  _forget(object) {
    if (droppedLists) droppedLists.unregister(object);
  }
}

// A separator byte as a message shows it: ";" or the byte's number.
function separatorText(byte) {
  return byte > 0x20 && byte < 0x7f ? JSON.stringify(String.fromCharCode(byte)) : `byte ${byte}`;
}

// A loaded word list. Every LF-ended line of its bytes is a word, empty lines included; CR bytes
// are dropped; the bytes after the last LF are not a word. It holds memory inside its module
// until free() (or, as a safety net, until it is garbage-collected), and a string for each line
// that find() has listed, kept as long as the list is.
class WordList {
  constructor(owner, list, results) {
    refuseClone(this, "WordList");
    this._owner = owner;
    this._list = list;
    this._results = results;
    // A list never changes, so a line's string, once made, serves every later search that lists
    // it: one slot a line, made with the first find().
    this._strings = null;
  }

  _handles() {
    if (this._list === 0) throw new LexfindError("lexfind: this word list was freed", "FREED");
    this._owner._check();
    return this._owner;
  }

  // The number of words (lines).
  get size() {
    const owner = this._handles();
    return owner._call("lexfind_list_size", this._list) >>> 0;
  }

  // Whether the list was opened with scores (the option scored).
  get scored() {
    const owner = this._handles();
    return owner._call("lexfind_list_has_scores", this._list) === 1;
  }

  // The score of the word on `line` (0 first, as findLines counts).
  score(line) {
    const owner = this._handles();
    lineOf(line);
    const status = owner._call("lexfind_list_score", this._list, line, owner._out);
    if (status === 1) throw this._pastEnd(owner, line);
    if (status !== 0) throw owner._fail(status, `the score of line ${line}`);
    return owner._numbers().getInt32(owner._out, true);
  }

  // The word on `line` as a string, the one find() gives for that line.
  word(line) {
    const owner = this._handles();
    const [at, length] = this._wordAt(owner, line);
    if (this._strings === null) this._strings = new Array(owner._call("lexfind_list_size", this._list) >>> 0);
    let word = this._strings[line];
    if (word === undefined) word = this._strings[line] = decoder.decode(owner._bytes().subarray(at, at + length));
    return word;
  }

  // The word on `line` as its bytes, as they stand in the list (a copy).
  wordBytes(line) {
    const owner = this._handles();
    const [at, length] = this._wordAt(owner, line);
    return owner._bytes().slice(at, at + length);
  }

  _wordAt(owner, line) {
    lineOf(line);
    const at = owner._call("lexfind_list_word", this._list, line, owner._out) >>> 0;
    if (at === 0) throw this._pastEnd(owner, line);
    return [at, owner._u32(owner._out)];
  }

  _pastEnd(owner, line) {
    const size = owner._call("lexfind_list_size", this._list) >>> 0;
    return rangeError(`line ${line} is past the end of the list (${size} lines)`);
  }

  // Runs the search of `pattern` into the list's results, with the query of `options` where
  // there are some (lexfind_search; lexfind_find without), then read(exports, results, out),
  // which reads them into the instance's `out` and answers a status; throws what fails. The
  // instance.
  _run(pattern, options, read) {
    const owner = this._handles();
    const length = owner._placePattern(pattern);
    const query = searchOptionsGiven(options) ? owner._query(options) : 0;
    const exports = owner._exports;
    const out = owner._out;
    let status;
    let made;
    try {
      status = query === 0
        ? exports.lexfind_find(this._list, owner._patternAt, length, this._results)
        : exports.lexfind_search(this._list, owner._patternAt, length, query, this._results, out + 12);
      made = status === 0 ? read(exports, this._results, out) : 0;
    } catch (error) {
      throw owner._fault(error);
    }
    if (status !== 0 || made !== 0) {
      throw owner._searchFailure(status || made, pattern, `searching for ${describe(pattern)}`);
    }
    return owner;
  }

  // Runs the search, with the query of `options` where there are some (lexfind_search), and
  // makes its results' text: the address of the text, of the offsets, and the count.
  _search(pattern, options) {
    const owner = this._run(pattern, options, (exports, results, out) =>
      exports.lexfind_results_text(results, out, out + 4, out + 8));
    const out = owner._out;
    const view = owner._numbers();
    const text = view.getUint32(out, true);
    const offsets = view.getUint32(out + 4, true);
    const count = view.getUint32(out + 8, true);
    const size = count === 0 ? 0 : view.getUint32(offsets + 4 * count, true);
    return { owner, text, offsets, count, size };
  }

  // The words `pattern` lists, in the library's order, as strings (UTF-8; a byte that is not
  // part of valid UTF-8 becomes U+FFFD). With `options`, through the instance's query.
  find(pattern, options) {
    const owner = this._run(pattern, options, (exports, results, out) => {
      if (this._strings === null) this._strings = new Array(exports.lexfind_list_size(this._list) >>> 0);
      return exports.lexfind_results_lines(results, out, out + 4);
    });
    const out = owner._out;
    const strings = this._strings;
    const numbers = owner._u32s();
    const count = numbers[(out >>> 2) + 1];
    const lines = numbers[out >>> 2] >>> 2;
    const words = new Array(count);
    let missing = 0;
    for (let i = 0; i < count; ++i) {
      const word = strings[numbers[lines + i]];
      if (word === undefined) ++missing;
      words[i] = word;
    }
    if (missing !== 0) this._make(owner, words, missing, lines);
    return words;
  }

  // Makes the `missing` strings of `words` (the results of the last search, in order; their
  // lines are the 32-bit numbers at index `lines` of the memory) that the list has not made
  // before, and keeps them by line. Most of the results missing (a list's first searches): the
  // text of all of them, decoded at once. A few: the bytes of those alone, gathered and decoded
  // at once, so that a kept string never holds on to the text of words the list had already (an
  // engine may keep a string split from a longer one as a slice of it).
  _make(owner, words, missing, lines) {
    const exports = owner._exports;
    const results = this._results;
    const out = owner._out;
    const count = words.length;
    let text;
    // Where each missing word's bytes start and end in `text`: pairs of numbers, or, for the
    // whole text, the index of the module's offsets among the memory's 32-bit numbers.
    let where;
    let offsets = 0;
    try {
      if (2 * missing > count) {
        const made = exports.lexfind_results_text(results, out, out + 4, out + 8);
        if (made !== 0) throw owner._fail(made, "making the results");
        const numbers = owner._u32s();
        const at = numbers[out >>> 2];
        offsets = numbers[(out >>> 2) + 1] >>> 2;
        text = owner._bytes().subarray(at, at + numbers[offsets + count]);
        where = null;
      } else {
        // Each word's address and length first: the calls may grow the memory.
        where = new Array(2 * missing);
        let size = 0;
        for (let i = 0, k = 0; i < count; ++i) {
          if (words[i] !== undefined) continue;
          const at = exports.lexfind_results_word(results, i, out) >>> 0;
          const length = owner._u32s()[out >>> 2];
          where[k++] = at;
          where[k++] = length;
          size += length + 1;
        }
        const bytes = owner._bytes();
        text = new Uint8Array(size);
        let to = 0;
        for (let k = 0; k < where.length; k += 2) {
          const from = where[k];
          const end = from + where[k + 1];
          where[k] = to;
          for (let b = from; b < end; ++b) text[to++] = bytes[b];
          where[k + 1] = to;
          text[to++] = 0;
        }
      }
    } catch (error) {
      throw error instanceof LexfindError ? error : owner._fault(error);
    }
    const numbers = owner._u32s();
    const strings = this._strings;
    const made = decoder.decode(text).split("\0");
    made.pop();  // after the last word's NUL
    if (made.length === (where === null ? count : missing)) {
      for (let i = 0, k = 0; i < count; ++i) {
        if (words[i] !== undefined) {
          if (where === null) ++k;
          continue;
        }
        words[i] = strings[numbers[lines + i]] = made[k++];
      }
      return;
    }
    // Some word holds a NUL byte of its own: cut at the offsets instead, a word at a time.
    for (let i = 0, k = 0; i < count; ++i) {
      if (words[i] !== undefined) continue;
      let start;
      let end;
      if (where === null) {
        start = numbers[offsets + i];
        end = numbers[offsets + i + 1] - 1;
      } else {
        start = where[k++];
        end = where[k++];
      }
      words[i] = strings[numbers[lines + i]] = decoder.decode(text.subarray(start, end));
    }
  }

  // The same words as their bytes, as they stand in the list: views into one copy of the
  // results.
  findBytes(pattern, options) {
    const { owner, text, offsets, count, size } = this._search(pattern, options);
    if (count === 0) return [];
    const copy = owner._bytes().slice(text, text + size);
    const view = owner._numbers();
    const words = new Array(count);
    for (let i = 0; i < count; ++i) {
      const start = view.getUint32(offsets + 4 * i, true);
      const end = view.getUint32(offsets + 4 * i + 4, true) - 1;
      words[i] = copy.subarray(start, end);
    }
    return words;
  }

  // The line of each word find(pattern, options) lists, in its order (a copy).
  findLines(pattern, options) {
    const owner = this._run(pattern, options, (exports, results, out) =>
      exports.lexfind_results_lines(results, out, out + 4));
    const out = owner._out;
    const numbers = owner._u32s();
    const lines = numbers[out >>> 2] >>> 2;
    return numbers.slice(lines, lines + numbers[(out >>> 2) + 1]);
  }

  // The words find(pattern, options) lists and, beside them, the score of each: a list opened
  // with scores only.
  findScored(pattern, options) {
    const owner = this._handles();
    if (owner._call("lexfind_list_has_scores", this._list) !== 1) {
      throw owner._fail(9, `searching for ${describe(pattern)} with scores`);
    }
    const words = this.find(pattern, options);
    return { words, scores: this._scores(owner, words.length).slice() };
  }

  // The scores of the `count` words of the last search, a list with scores: a view into the
  // module's memory, valid until the next call.
  _scores(owner, count) {
    const out = owner._out;
    const status = owner._call("lexfind_results_scores", this._results, out, out + 4);
    if (status !== 0) throw owner._fail(status, "the scores of the words");
    return new Int32Array(owner._bytes().buffer, owner._u32(out), count);
  }

  // How many words find(pattern, options) would give, without making them.
  count(pattern, options) {
    const owner = this._handles();
    const length = owner._placePattern(pattern);
    const query = searchOptionsGiven(options) ? owner._query(options) : 0;
    const out = owner._out;
    let status;
    try {
      status = query === 0
        ? owner._exports.lexfind_count(this._list, owner._patternAt, length, out)
        : owner._exports.lexfind_search_count(this._list, owner._patternAt, length, query, out, out + 12);
    } catch (error) {
      throw owner._fault(error);
    }
    if (status !== 0) throw owner._searchFailure(status, pattern, `counting ${describe(pattern)}`);
    return owner._u32(out);
  }

  // The letters that fit: for a pattern without "*", how many of the words find(pattern,
  // options) would list have each letter at each position of the pattern (the limit and the
  // order take no part), answered from the index. A Letters.
  letters(pattern, options) {
    const owner = this._handles();
    const length = owner._placePattern(pattern);
    const query = searchOptionsGiven(options) ? owner._query(options) : 0;
    const exports = owner._exports;
    const out = owner._out;
    let status;
    let made;
    try {
      status = exports.lexfind_letters(this._list, owner._patternAt, length, query, this._results, out + 12);
      made = status === 0 ? exports.lexfind_results_letters(this._results, out, out + 4, out + 8) : 0;
    } catch (error) {
      throw owner._fault(error);
    }
    if (status !== 0 || made !== 0) {
      throw owner._searchFailure(status || made, pattern, `the letters that fit ${describe(pattern)}`);
    }
    const numbers = owner._u32s();
    const at = numbers[out >>> 2] >>> 2;
    const positions = numbers[(out >>> 2) + 1];
    return new Letters(numbers.slice(at, at + 26 * positions), positions, numbers[(out >>> 2) + 2]);
  }

  // Gives the list's memory back to its module. The list cannot be used afterwards; a second
  // call does nothing.
  free() {
    if (this._list === 0) return;
    const owner = this._owner;
    owner._forget(this);
    owner._release({ list: this._list, results: this._results });
    this._list = 0;
    this._results = 0;
    this._strings = null;
  }

  dispose() {
    this.free();
  }
}

if (typeof Symbol.dispose === "symbol") {
  WordList.prototype[Symbol.dispose] = WordList.prototype.free;
}

// The letters that fit a pattern: `counts` holds a row of 26 numbers for each of its
// `positions` (row p, column x: how many of the words have the letter "a" + x at position p, from
// 0), `total` how many words fit in all. Plain data, made by WordList.letters: it may be kept,
// changed, or sent to another thread.
class Letters {
  constructor(counts, positions, total) {
    this.counts = counts;
    this.positions = positions;
    this.total = total;
  }

  // The 26 counts of `position`: a view into `counts`.
  row(position) {
    const from = 26 * this._position(position);
    return this.counts.subarray(from, from + 26);
  }

  // The letters some word has at `position`, in alphabetical order: "aou".
  at(position) {
    const from = 26 * this._position(position);
    let letters = "";
    for (let x = 0; x < 26; ++x) {
      if (this.counts[from + x] !== 0) letters += String.fromCharCode(97 + x);
    }
    return letters;
  }

  // The counts as an array of rows, each an array of 26 numbers.
  toArray() {
    const rows = new Array(this.positions);
    for (let p = 0; p < this.positions; ++p) rows[p] = Array.from(this.counts.subarray(26 * p, 26 * p + 26));
    return rows;
  }

  _position(position) {
    if (typeof position !== "number") throw argumentError("a position is a number (0 for the first)");
    if (!Number.isInteger(position) || position < 0 || position >= this.positions) {
      throw rangeError(`position ${position}: the pattern has ${this.positions} (0 to ${this.positions - 1})`);
    }
    return position;
  }
}

// A set of lines of a list (0 first, as findLines gives them) that searches leave out, through
// the option exclude: a lexfind_lines in the module's memory, and the same numbers in a Set here,
// which answers has(), size and iteration without a call. It is the caller's, to change between
// searches (a crossword filler adds the line of each word it places and takes it out again when
// it takes the word back), and serves any list of its instance. Made by lexfind.lines().
class Lines {
  constructor(owner, lines) {
    refuseClone(this, "Lines");
    this._owner = owner;
    this._lines = lines;
    this._held = new Set();
  }

  // The set's handle, for a search of its instance.
  _handle() {
    if (this._lines === 0) throw new LexfindError("lexfind: this set of lines was freed", "FREED");
    this._owner._check();
    return this._lines;
  }

  get size() {
    this._handle();
    return this._held.size;
  }

  has(line) {
    this._handle();
    return this._held.has(line);
  }

  // Adds `line` (0 to 2^32 - 1); one held already is no change. The set itself.
  add(line) {
    const lines = this._handle();
    lineOf(line);
    if (this._held.has(line)) return this;
    const status = this._owner._call("lexfind_lines_add", lines, line);
    if (status !== 0) throw this._owner._fail(status, `adding line ${line}`);
    this._held.add(line);
    return this;
  }

  // Takes `line` out: true when the set held it.
  delete(line) {
    const lines = this._handle();
    if (!this._held.has(line)) return false;
    const status = this._owner._call("lexfind_lines_remove", lines, line);
    if (status !== 0) throw this._owner._fail(status, `taking out line ${line}`);
    this._held.delete(line);
    return true;
  }

  clear() {
    const lines = this._handle();
    const status = this._owner._call("lexfind_lines_clear", lines);
    if (status !== 0) throw this._owner._fail(status, "emptying the set of lines");
    this._held.clear();
  }

  // The lines, in the order they were added.
  values() {
    this._handle();
    return this._held.values();
  }

  [Symbol.iterator]() {
    return this.values();
  }

  // Gives the set's memory back to its module; a second call does nothing. A query that names
  // it names none afterwards.
  free() {
    if (this._lines === 0) return;
    const owner = this._owner;
    owner._forget(this);
    owner._release({ lines: this._lines });
    this._lines = 0;
    this._held.clear();
  }

  dispose() {
    this.free();
  }
}

if (typeof Symbol.dispose === "symbol") {
  Lines.prototype[Symbol.dispose] = Lines.prototype.free;
}

function describe(pattern) {
  return typeof pattern === "string" ? JSON.stringify(pattern) : "a pattern of bytes";
}

// The Lexfind object over a compiled module, at once (Node, and small modules anywhere).
function instantiateSync(wasmModule, files) {
  const lexfind = new LexfindModule(wasmModule, files);
  let instance;
  try {
    instance = new WebAssembly.Instance(wasmModule, lexfind._imports());
  } catch (error) {
    throw instanceError(error);
  }
  lexfind._attach(instance);
  return lexfind;
}

// The same without blocking (what a browser's main thread should use).
async function instantiate(wasmModule, files) {
  const lexfind = new LexfindModule(wasmModule, files);
  let instance;
  try {
    instance = await WebAssembly.instantiate(wasmModule, lexfind._imports());
  } catch (error) {
    throw instanceError(error);
  }
  lexfind._attach(instance);
  return lexfind;
}

// Why a module would not instantiate: no memory for a new instance (a RangeError), or a module
// that is not lexfind.wasm, whose imports are not the ones given.
function instanceError(error) {
  return error instanceof RangeError
    ? asLexfindError(error, "MEMORY", "no memory for an instance of lexfind.wasm")
    : asLexfindError(error, "ARGUMENT", "the module is not lexfind.wasm");
}

// What the package calls of the module's exports; a module without one is not lexfind.wasm.
const REQUIRED_EXPORTS = ["__wasm_call_ctors", "malloc", "free", "lexfind_version",
  "lexfind_status_text", "lexfind_list_open", "lexfind_list_from_bytes", "lexfind_list_size",
  "lexfind_list_word", "lexfind_list_close", "lexfind_results_create", "lexfind_results_free",
  "lexfind_find", "lexfind_count", "lexfind_results_word", "lexfind_results_lines",
  "lexfind_results_text", "lexfind_file_buffer", "lexfind_list_open_with",
  "lexfind_list_from_bytes_with", "lexfind_list_has_scores", "lexfind_list_score",
  "lexfind_query_create", "lexfind_query_set_syntax", "lexfind_query_set_order",
  "lexfind_query_set_min_score", "lexfind_query_set_limit", "lexfind_query_set_excluded",
  "lexfind_lines_create", "lexfind_lines_free", "lexfind_lines_add", "lexfind_lines_remove",
  "lexfind_lines_clear", "lexfind_search", "lexfind_search_count", "lexfind_letters",
  "lexfind_results_letters", "lexfind_results_scores"];

// A compiled module from what an option `wasm` may be: a WebAssembly.Module, its bytes, or a
// Response (or a promise of one, as fetch gives). `fetchUrl` turns a URL or a string into a
// Response, or into bytes, where the entry point can. `where` names the source in messages.
// Every failure is a LexfindError: READ when the bytes could not be had, NOT_FOUND for an HTTP
// error, ARGUMENT for what is not lexfind.wasm.
async function compileFrom(source, fetchUrl, where = "the option wasm") {
  try {
    source = await source;
  } catch (error) {
    throw asLexfindError(error, "READ", `cannot fetch lexfind.wasm (${where})`);
  }
  if (source instanceof WebAssembly.Module) return source;
  const bytes = asBytes(source);
  if (bytes !== null) return compiled(() => WebAssembly.compile(bytes), where, "");
  if (typeof source === "string" || source instanceof URL) {
    let fetched;
    try {
      fetched = fetchUrl(source);
    } catch (error) {
      fetched = Promise.reject(error);
    }
    return compileFrom(fetched, fetchUrl, String(source));
  }
  if (typeof Response === "function" && source instanceof Response) {
    const url = source.url || where;
    if (!source.ok) {
      throw new LexfindError(`lexfind: cannot fetch lexfind.wasm (${url}): HTTP ${source.status}`,
        "NOT_FOUND");
    }
    const type = (source.headers.get("Content-Type") || "").split(";")[0].trim();
    // Streaming compilation needs the server to say application/wasm; without it, the bytes.
    if (typeof WebAssembly.compileStreaming === "function" && type === "application/wasm") {
      return compiled(() => WebAssembly.compileStreaming(source), url, type);
    }
    return compiled(async () => WebAssembly.compile(await source.arrayBuffer()), url, type);
  }
  throw argumentError("the option wasm is a WebAssembly.Module, its bytes, a Response, or a URL");
}

// What compile() compiles, or the reason it did not: bytes that are not a module (a server that
// answers with a page of its own, say), or bytes that could not be read.
async function compiled(compile, where, type) {
  try {
    return await compile();
  } catch (error) {
    if (error instanceof WebAssembly.CompileError) {
      throw new LexfindError(`lexfind: ${where} is not lexfind.wasm${type ? ` (sent as ${type})` : ""}: ` +
        error.message, "ARGUMENT", error);
    }
    throw asLexfindError(error, "READ", `cannot read lexfind.wasm (${where})`);
  }
}

export {
  FILE_ANSWERS, HEAP_MAX, Letters, LexfindError, LexfindModule, Lines, STATUS_CODES, WordList,
  asBytes, argumentError, compileFrom, instantiate, instantiateSync, refuseClone,
};
