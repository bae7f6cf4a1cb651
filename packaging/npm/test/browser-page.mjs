// browser-page.mjs: the browser test's page (browser.mjs serves it). Imports the package from the
// URL in ?entry=, then checks it as a web game uses it, and posts what failed to /report.
const entry = new URL(location.href).searchParams.get("entry");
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

// Throws as `code` says, and the list still answers afterwards.
function throwsWith(code, ask, list, what) {
  try {
    ask();
    check(false, `${what}: no error`);
  } catch (error) {
    check(error instanceof Error && error.code === code, `${what}: ${error} (code ${error.code})`);
  }
  check(same(list.find("c%t"), ["cat", "cot"]), `${what}: not usable afterwards`);
}

async function run() {
  const lexfind = await import(entry);
  const expected = await (await fetch("/expected.json")).json();
  const lx = await lexfind.loadLexfind();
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

  // The other ways to hand over lexfind.wasm.
  const wasmUrl = new URL(entry.replace(/[^/]*$/, "lexfind.wasm"), location.href);
  const sources = {
    "a URL": wasmUrl, "a URL string": wasmUrl.href, "a fetch": fetch(wasmUrl),
    "bytes": await bytesOf(wasmUrl), "a module": lx.module,
  };
  for (const [what, wasm] of Object.entries(sources)) {
    const other = await lexfind.loadLexfind({ wasm });
    check(same(other.wordList(new TextEncoder().encode("cat\ncot\n")).find("c%t"), ["cat", "cot"]),
      `wasm from ${what}`);
  }
  try {
    await lexfind.loadLexfind({ wasm: "/missing/lexfind.wasm" });
    check(false, "a missing lexfind.wasm: no error");
  } catch (error) {
    check(error.code === "NOT_FOUND", `a missing lexfind.wasm: ${error}`);
  }

  // Bytes that are not UTF-8, errors, and what only Node has.
  const list = lx.wordList(new Uint8Array([99, 97, 116, 10, 99, 111, 116, 10, 99, 97, 102, 0xe9, 10]));
  check(same(list.find("caf"), ["caf\ufffd"]), "a Latin-1 word as a string");
  check(same(Array.from(list.findBytes("caf")[0]), [99, 97, 102, 0xe9]), "a Latin-1 word as bytes");
  throwsWith("ARGUMENT", () => lx.wordList("cat\n"), list, "a string for a list");
  throwsWith("ARGUMENT", () => list.find(42), list, "a number for a pattern");
  throwsWith("ARGUMENT", () => lx.openWordList("/usr/share/dict/words"), list, "a path in a browser");
  // The C interfaces' loads from a path: the module's file import finds no file here.
  const { exports } = lx;
  const pathAt = exports.malloc(32);
  new Uint8Array(exports.memory.buffer).set(new TextEncoder().encode("/usr/share/dict/words\0"), pathAt);
  const out = exports.malloc(4);
  check(exports.lexfind_list_open(pathAt, out) === 2, "lexfind_list_open in a browser: not NOT_FOUND");
  check(exports.lx_load(pathAt) === 0, "lx_load in a browser: loaded");
  exports.free(out);
  exports.free(pathAt);
  check(same(list.find("c%t"), ["cat", "cot"]), "a path load in a browser: not usable afterwards");
  throwsWith("ARGUMENT", () => new lexfind.Lexfind(), list, "the Node class in a browser");
  const freed = lx.wordList(new Uint8Array([97, 10]));
  freed.free();
  throwsWith("FREED", () => freed.find("a"), list, "a freed list");

  // A module worker with its own instance and list.
  const patterns = ["c%t", "*ing", "%%a%%%e%", "*"];
  const worker = new Worker("/browser-worker.mjs", { type: "module" });
  const answer = await new Promise((resolve) => {
    worker.onmessage = ({ data }) => resolve(data);
    worker.onerror = (event) => resolve({ error: event.message || "worker error" });
    worker.postMessage({ entry: new URL(entry, location.href).href, list: "/lists/wamerican.txt", patterns });
  });
  worker.terminate();
  if (answer.error) {
    check(false, `worker: ${answer.error}`);
  } else {
    patterns.forEach((pattern, i) => check(same(answer.answers[i], expected.lists.wamerican[pattern]),
      `worker, ${pattern}`));
  }
}

try {
  await run();
} catch (error) {
  failures.push(`stopped: ${error && error.stack ? error.stack : error}`);
}
await fetch("/report", {
  method: "POST",
  body: JSON.stringify({ checks, failures, browser: navigator.userAgent.match(/Chrome\/[\d.]+/)?.[0] }),
});
document.title = failures.length === 0 ? "passed" : "failed";
