// browser-page.mjs: the browser test's page (browser.mjs serves it, after the import map of
// browser-page.html). Imports the package by its bare name, as a page without a bundler does
// through the import map, checks it as a web game uses it, in a module worker too, and the
// options of a list and of a search on the tables of queries.mjs, and posts what failed to
// /report.
import lexfind, * as named from "lexfind";
import {
  LETTERS_CASES, LISTS, OPEN_CASES, PATTERN_FAULTS, QUERIES, SEARCH_CASES, SEARCH_SEQUENCE, bytes,
  lettersText, linesOf, rowsOf,
} from "/queries.mjs";

const { LexfindError, loadLexfind } = named;
const failures = [];
let checks = 0;

function check(ok, what) {
  ++checks;
  if (!ok) failures.push(what);
}
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

// Where the package's words part from the command-line host's.
function difference(found, expected) {
  let i = 0;
  while (i < found.length && i < expected.length && found[i] === expected[i]) ++i;
  return `${found.length} words, the command-line host ${expected.length}; ` +
    `word ${i}: ${JSON.stringify(found[i])}, the host's ${JSON.stringify(expected[i])}`;
}
const bytesOf = async (url) => (await fetch(url)).arrayBuffer();
const encode = (text) => new TextEncoder().encode(text);

// A LexfindError with `code`, a TypeError too or not as `typeError` says.
function checkError(error, code, typeError, what) {
  check(error instanceof LexfindError && error.name === "LexfindError" && error.code === code &&
    (error instanceof TypeError) === typeError,
  `${what}: ${error} (code ${error && error.code}, TypeError ${error instanceof TypeError})`);
}

// Throws as `code` says, and the list still answers afterwards.
function throwsWith(code, typeError, ask, list, what) {
  try {
    ask();
    check(false, `${what}: no error`);
  } catch (error) {
    checkError(error, code, typeError, what);
  }
  check(same(list.find("c%t"), ["cat", "cot"]), `${what}: not usable afterwards`);
}

// The module worker's answer to one message.
function ask(worker, message, transfer = []) {
  return new Promise((resolve) => {
    worker.onmessage = ({ data }) => resolve(data);
    worker.onerror = (event) => resolve({ error: event.message || "worker error" });
    worker.postMessage(message, transfer);
  });
}

// The options of a list and of a search: the hand-worked tables of queries.mjs, then its queries
// of wamerican and of the scored list made of it against the command-line host's answers.
async function checkOptions(lx, expected) {
  const SCORES = [50, 20, 1, -3, 7, 12, 9];
  const open = (name) => lx.wordList(bytes(LISTS[name][0]), LISTS[name][1]);
  const withLines = (options) => (options && Array.isArray(options.exclude)
    ? { ...options, exclude: lx.lines(options.exclude) } : options);
  const attempt = (ask) => {
    try {
      return { value: ask() };
    } catch (error) {
      return { error };
    }
  };

  for (const [text, options, want] of OPEN_CASES) {
    const where = `open ${JSON.stringify(text)}, ${JSON.stringify(options)}`;
    const { value: list, error } = attempt(() => lx.wordList(bytes(text), options));
    if (want.code !== undefined) {
      check(error instanceof LexfindError && error.code === want.code && error.line === want.line,
        `${where}: ${error} (line ${error && error.line})`);
      continue;
    }
    if (error) {
      check(false, `${where}: ${error}`);
      continue;
    }
    check(same(want.words.map((word, line) => list.word(line)), want.words) && list.size === want.words.length,
      `${where}: the words`);
    check(list.scored === (want.scores !== null), `${where}: scored`);
    if (want.scores !== null) check(same(want.scores.map((score, line) => list.score(line)), want.scores), `${where}: the scores`);
    list.free();
  }

  for (const [name, pattern, options, words, lines] of SEARCH_CASES) {
    const where = `${name}, ${JSON.stringify(pattern)}, ${JSON.stringify(options)}`;
    const list = open(name);
    const search = withLines(options);
    check(same(list.find(pattern, search), words), `${where}: find ${JSON.stringify(list.find(pattern, search))}`);
    check(list.count(pattern, search) === words.length, `${where}: count`);
    check(same(Array.from(list.findLines(pattern, search)), lines), `${where}: findLines`);
    if (name === "scored") {
      const scored = list.findScored(pattern, search);
      check(same(scored.words, words) && same(Array.from(scored.scores), lines.map((line) => SCORES[line])),
        `${where}: findScored`);
    }
    list.free();
  }
  const sequence = open("scored");
  for (const [options, words] of SEARCH_SEQUENCE) {
    check(same(sequence.find("c%t", withLines(options)), words), `in a row: ${JSON.stringify(options)}`);
  }
  sequence.free();

  for (const [name, pattern, options, rows, total] of LETTERS_CASES) {
    const list = open(name);
    const fit = list.letters(pattern, withLines(options));
    check(fit.counts instanceof Uint32Array && same(rowsOf(fit), rows) && fit.total === total &&
      rows.every((row, p) => fit.at(p) === row.split(" ").filter(Boolean).map((entry) => entry[0]).join("")),
    `letters ${name}, ${JSON.stringify(pattern)}, ${JSON.stringify(options)}: ${JSON.stringify(rowsOf(fit))} ${fit.total}`);
    list.free();
  }

  const scored = open("scored");
  for (const [pattern, extended, call, code, offset] of PATTERN_FAULTS) {
    const { error } = attempt(() => scored[call](pattern, extended ? { extended } : undefined));
    check(error instanceof LexfindError && error.code === code && error.offset === offset && error.pattern === pattern,
      `${call}(${JSON.stringify(pattern)}): ${error} (offset ${error && error.offset})`);
  }
  const used = lx.lines([0, 6]);
  check(same(scored.find("c%t", { exclude: used }), ["cot", "cut"]) && used.size === 2 && used.has(6),
    "a set of lines");
  used.delete(6);
  used.add(1);
  check(same(scored.find("c%t", { exclude: used }), ["cat", "cut"]) && same([...used], [0, 1]),
    "a set of lines, changed");
  used.free();
  const plain = lx.wordList(bytes("cat\n"));
  const noScores = attempt(() => plain.find("cat", { byScore: true })).error;
  check(noScores instanceof LexfindError && noScores.code === "NO_SCORES", `byScore on a list without scores: ${noScores}`);
  const range = attempt(() => scored.find("c%t", { limit: -1 })).error;
  check(range instanceof LexfindError && range instanceof RangeError && range.code === "ARGUMENT", `limit -1: ${range}`);
  const clone = attempt(() => structuredClone(lx.lines())).error;
  check(clone instanceof LexfindError && clone.code === "CLONE", `a set of lines cloned: ${clone}`);
  plain.free();
  scored.free();

  // wamerican and the scored list made of it, against the command-line host.
  const files = { wamerican: await bytesOf("/lists/wamerican.txt"), scored: await bytesOf("/lists/scored.txt") };
  QUERIES.forEach(([name, openOptions, , pattern, options, , excluded], i) => {
    const where = `${name}, ${JSON.stringify(openOptions)}, ${JSON.stringify(pattern)}, ${JSON.stringify(options)}`;
    const want = expected.queries[i];
    const list = lx.wordList(files[name], openOptions);
    const search = excluded ? { ...options, exclude: lx.lines(linesOf(list, excluded)) } : options;
    const found = list.find(pattern, search);
    check(same(found, want.words), `${where}: ${difference(found, want.words)}`);
    check(list.count(pattern, search) === want.count, `${where}: count`);
    if (want.scores !== null) check(same(Array.from(list.findScored(pattern, search).scores), want.scores), `${where}: scores`);
    if (want.letters !== null) check(lettersText(list.letters(pattern, search)) === want.letters, `${where}: letters`);
    list.free();
  });
}

async function run() {
  for (const name of ["Letters", "Lexfind", "LexfindError", "LexfindModule", "Lines", "WordList", "loadLexfind",
    "loadLexfindSync", "main"]) {
    check(typeof named[name] === "function" && lexfind[name] === named[name], `the default export's ${name}`);
  }
  const expected = await (await fetch("/expected.json")).json();
  const lx = await loadLexfind();
  check(/^\d+\.\d+\.\d+$/.test(lx.version), `version ${lx.version}`);

  // Every pattern on both lists, against the command-line host.
  for (const [name, words] of Object.entries(expected.lists)) {
    const list = lx.wordList(await bytesOf(`/lists/${name}.txt`));
    for (const pattern of expected.patterns) {
      const found = list.find(pattern);
      check(same(found, words[pattern]), `${name}, ${JSON.stringify(pattern)}: ${difference(found, words[pattern])}`);
      check(list.count(pattern) === words[pattern].length, `${name}, count ${JSON.stringify(pattern)}`);
    }
    list.free();
  }

  // The other ways to hand over lexfind.wasm, beside the module the import map names.
  const wasmUrl = new URL("lexfind.wasm", import.meta.resolve("lexfind"));
  const sources = {
    "a URL": wasmUrl, "a URL string": wasmUrl.href, "a fetch": fetch(wasmUrl),
    "bytes": await bytesOf(wasmUrl), "a module": lx.module,
  };
  for (const [what, wasm] of Object.entries(sources)) {
    const other = await lexfind.loadLexfind({ wasm });
    check(same(other.wordList(encode("cat\ncot\n")).find("c%t"), ["cat", "cot"]), `wasm from ${what}`);
  }
  // What is not lexfind.wasm, or cannot be had: the option wasm, the code
  const failed = [
    ["/missing/lexfind.wasm", "NOT_FOUND"],
    ["/not-wasm/lexfind.wasm", "ARGUMENT"],  // a page of the server's, sent as text/html
    ["http://127.0.0.1:1/lexfind.wasm", "READ"],  // a port no page may fetch from
    [encode("<!doctype html>"), "ARGUMENT"],
  ];
  for (const [wasm, code] of failed) {
    try {
      await loadLexfind({ wasm });
      check(false, `lexfind.wasm from ${wasm}: no error`);
    } catch (error) {
      checkError(error, code, false, `lexfind.wasm from ${wasm}`);
    }
  }

  // Bytes that are not UTF-8, errors, and what only Node has.
  const list = lx.wordList(new Uint8Array([99, 97, 116, 10, 99, 111, 116, 10, 99, 97, 102, 0xe9, 10]));
  check(same(list.find("caf"), ["caf\ufffd"]), "a Latin-1 word as a string");
  check(same(Array.from(list.findBytes("caf")[0]), [99, 97, 102, 0xe9]), "a Latin-1 word as bytes");
  throwsWith("ARGUMENT", true, () => lx.wordList("cat\n"), list, "a string for a list");
  throwsWith("ARGUMENT", true, () => list.find(42), list, "a number for a pattern");
  throwsWith("ARGUMENT", true, () => lx.openWordList("/usr/share/dict/words"), list, "a path in a browser");
  throwsWith("ARGUMENT", false, () => new lexfind.Lexfind(), list, "the Node class in a browser");
  throwsWith("ARGUMENT", false, () => lexfind.loadLexfindSync(), list, "loadLexfindSync in a browser");
  const freed = lx.wordList(new Uint8Array([97, 10]));
  freed.free();
  throwsWith("FREED", false, () => freed.find("a"), list, "a freed list");
  // The C interfaces' loads from a path: the module's file import finds no file here.
  const { exports } = lx;
  const pathAt = exports.malloc(32);
  new Uint8Array(exports.memory.buffer).set(encode("/usr/share/dict/words\0"), pathAt);
  const out = exports.malloc(4);
  check(exports.lexfind_list_open(pathAt, out) === 2, "lexfind_list_open in a browser: not NOT_FOUND");
  check(exports.lx_load(pathAt) === 0, "lx_load in a browser: loaded");
  exports.free(out);
  exports.free(pathAt);
  check(same(list.find("c%t"), ["cat", "cot"]), "a path load in a browser: not usable afterwards");

  await checkOptions(lx, expected);

  // A module worker, with the package imported by its path: an instance of its own and a list it
  // fetches; then the way to share a list, the compiled module and the list's bytes sent over.
  const patterns = ["c%t", "*ing", "%%a%%%e%", "*"];
  const worker = new Worker("/browser-worker.mjs", { type: "module" });
  const bytes = await bytesOf("/lists/wamerican.txt");
  const answers = {
    "its own instance and list": await ask(worker, { how: "fetch", list: "/lists/wamerican.txt", patterns }),
    "the module and the bytes sent": await ask(worker, { how: "bytes", module: lx.module, bytes, patterns }, [bytes]),
  };
  for (const [what, answer] of Object.entries(answers)) {
    if (answer.error) {
      check(false, `worker, ${what}: ${answer.error}`);
      continue;
    }
    check(answer.defaultExport, `worker, ${what}: the default export`);
    patterns.forEach((pattern, i) => check(same(answer.answers[i], expected.lists.wamerican[pattern]),
      `worker, ${what}: ${pattern}`));
  }
  // The bytes went over: here they are gone, and say so.
  throwsWith("ARGUMENT", true, () => lx.wordList(bytes), list, "bytes transferred to the worker");

  // What cannot be sent: a list, an instance; each refused before anything goes.
  const { port1 } = new MessageChannel();
  const sends = {
    "postMessage to the worker": (object) => worker.postMessage(object),
    "postMessage to a port, inside a message": (object) => port1.postMessage({ words: [object] }),
    "structuredClone": (object) => structuredClone(object),
  };
  for (const [what, object] of [["a word list", list], ["an instance", lx]]) {
    for (const [how, send] of Object.entries(sends)) {
      throwsWith("CLONE", false, () => send(object), list, `${what}, ${how}`);
    }
  }
  const { count } = await ask(worker, { how: "count" });
  check(count === 3, `the worker got ${count} messages, not the 3 sent whole`);
  worker.terminate();
}

try {
  await run();
} catch (error) {
  failures.push(`stopped: ${error && error.stack ? error.stack : error}`);
}
await fetch("/report", {
  method: "POST",
  body: JSON.stringify({
    checks, failures, entry: import.meta.resolve("lexfind"),
    browser: navigator.userAgent.match(/Chrome\/[\d.]+/)?.[0],
  }),
});
document.title = failures.length === 0 ? "passed" : "failed";
