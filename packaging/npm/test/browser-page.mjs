// browser-page.mjs: the browser test's page (browser.mjs serves it, after the import map of
// browser-page.html). Imports the package by its bare name, as a page without a bundler does
// through the import map, checks it as a web game uses it, in a module worker too, and posts what
// failed to /report.
import lexfind, * as named from "lexfind";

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

async function run() {
  for (const name of ["Lexfind", "LexfindError", "LexfindModule", "WordList", "loadLexfind",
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
