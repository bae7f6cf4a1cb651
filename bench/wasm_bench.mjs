// bench/wasm_bench.mjs: the npm package (lexfind.wasm in Node.js) timed against the native library
// through a C host of the same interface (bench/api_host_bench), for scripts/bench-wasm, which
// runs the native side first and hands its output over. Writes the section "WebAssembly" of
// docs/benchmarks.md and leaves the other sections as they are.
//
//   node wasm_bench.mjs --package DIR --words FILE --cli PATH --native-patterns FILE
//     --native-workload FILE --workload FILE --tgz FILE --doc FILE [--reps N] [--load-reps N]
//     [--command TEXT] [--commit TEXT] [--machine TEXT]
//
// Queries: for each pattern, the median of N runs of list.find(pattern) with every string it
// gives read (its length taken, as the C host takes each word's), and of list.count(pattern),
// after one run of every pattern to let the engine compile the module's hot code; beside them,
// the array of as many strings made alone, which any find() returning string[] pays. The C host
// times lexfind_find with every word read through lexfind_results_words, and lexfind_count, the
// median of as many runs. The crossword workload is bench/crossword.h's, the sum of each
// pattern's median on both sides. Load: the list opened in a fresh process, the package's
// (compiling and instantiating the module, then openWordList) and the command-line host's
// (lx_load), taking turns; the median of each; and, to tell where the time goes, the list freed
// and opened again in the same instance, on memory the first load touched and with the code
// the engine optimized meanwhile.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import zlib from "node:zlib";

function options(argv) {
  const given = { reps: "15", "load-reps": "5", command: "scripts/bench-wasm", commit: "unknown",
    machine: "unknown" };
  for (let i = 0; i + 1 < argv.length; i += 2) given[argv[i].replace(/^--/, "")] = argv[i + 1];
  for (const name of ["package", "words", "cli", "native-patterns", "native-workload", "workload", "tgz", "doc"]) {
    if (!given[name]) throw new Error(`wasm_bench: --${name} is missing`);
  }
  return given;
}

const opts = options(process.argv.slice(2));
opts.package = path.resolve(opts.package);
const reps = Number(opts.reps);
const loadReps = Number(opts["load-reps"]);
const lexfind = await import(pathToFileURL(path.join(opts.package, "node.mjs")).href);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const jsonLines = (file) => fs.readFileSync(file, "utf8").split("\n").filter(Boolean).map((line) => JSON.parse(line));

let sink = 0;

// What the C host does, called through the module's exports: lexfind_find, then
// lexfind_results_words and every word's pointer read (but not its bytes, which JavaScript scans
// slower than strlen): what the WebAssembly build costs before any string is made.
function searchAlone(lx, list, pattern) {
  const { exports } = lx;
  const bytes = new TextEncoder().encode(pattern);
  const at = exports.malloc(bytes.length + 12) >>> 0;
  const out = at + ((bytes.length + 3) & ~3);
  new Uint8Array(exports.memory.buffer).set(bytes, at);
  return () => {
    exports.lexfind_find(list._list, at, bytes.length, list._results);
    exports.lexfind_results_words(list._results, out, out + 4);
    const view = new DataView(exports.memory.buffer);
    const words = view.getUint32(out, true);
    const count = view.getUint32(out + 4, true);
    let sum = 0;
    for (let i = 0; i < count; ++i) sum += view.getUint32(words + 4 * i, true);
    sink += sum;
  };
}

// The median of `reps` runs of `run`, in microseconds; with `warm`, after as many runs untimed,
// so that the series runs on memory the engine has touched before, as a host searching again and
// again does (the C host's searches reuse memory they touched before, and fresh memory is dear).
// No collection is forced between series: one would give the young generation's memory back to
// the system, and the median leaves out the runs that a collection falls in.
function timed(run, warm) {
  if (warm) {
    for (let r = 0; r < reps; ++r) run();
  }
  const times = [];
  for (let r = 0; r < reps; ++r) {
    const start = performance.now();
    run();
    times.push((performance.now() - start) * 1000);
  }
  return median(times);
}

function timePattern(list, pattern, warm) {
  let results = 0;
  const find = timed(() => {
    const words = list.find(pattern);
    let length = 0;
    for (let i = 0; i < words.length; ++i) length += words[i].length;
    sink += length;
    results = words.length;
  }, warm);
  // The array alone, every slot set to one string: what an engine takes to make an array of that
  // many strings, whoever fills it.
  const some = "word";
  const array = timed(() => {
    const words = new Array(results);
    for (let i = 0; i < results; ++i) words[i] = some;
    sink += words.length;
  }, warm);
  const count = timed(() => {
    sink += list.count(pattern);
  }, warm);
  const alone = timed(searchAlone(lx, list, pattern), warm);
  return { results, find, count, alone, array };
}

// Queries, in this process.
const lx = lexfind.loadLexfindSync();
const list = lx.openWordList(opts.words);
const native = jsonLines(opts["native-patterns"]).filter((line) => line.pattern !== "workload");
const workload = fs.readFileSync(opts.workload, "utf8").split("\n").filter(Boolean);
// Every pattern run a few times first, so that the engine has compiled the module's hot code with
// its optimizing compiler (it starts with a quick one, and tiers up what runs often).
for (let pass = 0; pass < 3; ++pass) {
  for (const pattern of [...native.map((line) => line.pattern), ...workload]) {
    list.find(pattern);
    list.count(pattern);
    searchAlone(lx, list, pattern)();
  }
}
// The bench's patterns run the walk's rarer paths (a suffix, a contains), which the workload does
// not: those get as many searches again as the workload gives its own.
for (const line of native) {
  const search = searchAlone(lx, list, line.pattern);
  for (let pass = 0; pass < 30; ++pass) search();
}
const rows = native.map((line) => ({ native: line, wasm: timePattern(list, line.pattern, true) }));
for (const row of rows) {
  if (row.wasm.results !== row.native.results) {
    throw new Error(`${row.native.pattern}: ${row.wasm.results} results, the C host ${row.native.results}`);
  }
}
const nativeWorkload = jsonLines(opts["native-workload"]).at(-1);
const wasmWorkload = { find: 0, count: 0, alone: 0, array: 0, results: 0 };
for (const pattern of workload) {
  const t = timePattern(list, pattern, false);
  wasmWorkload.find += t.find;
  wasmWorkload.count += t.count;
  wasmWorkload.alone += t.alone;
  wasmWorkload.array += t.array;
  wasmWorkload.results += t.results;
}
if (wasmWorkload.results !== nativeWorkload.results) {
  throw new Error(`workload: ${wasmWorkload.results} results, the C host ${nativeWorkload.results}`);
}
const memoryAfterLoad = lx.exports.memory.buffer.byteLength;
const words = list.size.toLocaleString("en");
list.free();

// Loads, each in a fresh process, taking turns.
const loadScript = `
  const t0 = performance.now();
  const { loadLexfindSync } = require(${JSON.stringify(path.join(opts.package, "index.cjs"))});
  const lx = loadLexfindSync();
  const t1 = performance.now();
  const list = lx.openWordList(process.argv[1]);
  const t2 = performance.now();
  list.free();
  const t3 = performance.now();
  lx.openWordList(process.argv[1]);
  const t4 = performance.now();
  console.log(JSON.stringify({ module: t1 - t0, load: t2 - t1, again: t4 - t3 }));`;
const loads = { wasm: [], module: [], again: [], native: [] };
for (let r = 0; r < loadReps; ++r) {
  const child = spawnSync(process.execPath, ["-e", loadScript, opts.words], { encoding: "utf8" });
  if (child.status !== 0) throw new Error(`the package's load: ${child.stderr}`);
  const { module, load, again } = JSON.parse(child.stdout);
  loads.module.push(module);
  loads.wasm.push(load);
  loads.again.push(again);
  const host = spawnSync(opts.cli, ["--words", opts.words, "--count", "qzxjv"], { encoding: "utf8" });
  const loaded = / in ([0-9.]+) ms/.exec(host.stderr);
  if (host.status !== 0 || loaded === null) throw new Error(`the command-line host's load: ${host.stderr}`);
  loads.native.push(Number(loaded[1]));
}

// Sizes.
const gzipped = (file) => zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
const shipped = fs.readdirSync(opts.package).filter((name) => name !== "README.md");
const sizes = {
  wasm: fs.statSync(path.join(opts.package, "lexfind.wasm")).size,
  wasmGzip: gzipped(path.join(opts.package, "lexfind.wasm")),
  allGzip: shipped.reduce((sum, name) => sum + gzipped(path.join(opts.package, name)), 0),
  tgz: fs.statSync(opts.tgz).size,
};

// The section.
const us = (value) => (value >= 1000 ? `${(value / 1000).toFixed(2)} ms` : `${value.toFixed(2)} µs`);
const ms = (value) => (value >= 1000 ? `${(value / 1000).toFixed(2)} s` : `${value.toFixed(0)} ms`);
const kb = (bytes) => `${(bytes / 1024).toFixed(0)} KB`;
const ratio = (wasm, nativeValue, target) => {
  const r = wasm / nativeValue;
  return `${r.toFixed(2)}x${target === undefined ? "" : r <= target ? " ✓" : " ✗"}`;
};
const out = [];
out.push("## WebAssembly", "");
out.push(`Written by \`${opts.command}\` (\`bench/wasm_bench.mjs\`); the rest of this file by \`scripts/bench\`. ` +
  `The npm package, \`lexfind.wasm\` in Node.js ${process.version}, against the native library through a C host of ` +
  "the same handle-based interface (`bench/api_host_bench`), on wamerican-huge " +
  `(${path.basename(opts.words)}), in one run. Commit: ${opts.commit}. Machine: ${opts.machine}. ` +
  "Targets: a query at most 2x the native time, a load at most 2x, the package without word lists at most 300 KB gzipped.", "");
out.push(`Queries: the median of ${reps} runs each, warm (every pattern run three times first, the bench's ` +
  `patterns' searches thirty times more, and each of their series after ${reps} runs untimed). ` +
  "Native: the C host, `lexfind_find` and every word read through `lexfind_results_words` (`strlen`). Package: " +
  "`list.find(pattern)`, what a JavaScript host gets (one search, `lexfind_results_lines`, and an array of the list's " +
  "strings for those lines, made when a search first listed them), with the length of every string read. Array: " +
  "`new Array(n)` with each slot set to one string, for as many results: what the engine takes to make the array " +
  "`find` returns, whoever fills it. Module: the C host's calls made from " +
  "JavaScript through the module's exports, every word's pointer read but not its bytes: the WebAssembly build " +
  "before any string is made. Counts: `list.count` against `lexfind_count`. The crossword workload: " +
  `bench/crossword.h's ${workload.length.toLocaleString("en")} patterns, the sum of each one's median, per pattern.`, "");
out.push("| Pattern | Results | native | package | ratio | array | module | ratio | count, native | count, package | ratio |");
out.push("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|");
for (const { native: n, wasm: w } of rows) {
  out.push(`| \`${n.pattern}\` | ${n.results.toLocaleString("en")} | ${us(n.find_read_us)} | ${us(w.find)} | ` +
    `${ratio(w.find, n.find_read_us, 2)} | ${us(w.array)} | ${us(w.alone)} | ${ratio(w.alone, n.find_read_us)} | ` +
    `${us(n.count_us)} | ${us(w.count)} | ${ratio(w.count, n.count_us)} |`);
}
const per = (value) => us(value / workload.length);
out.push(`| crossword workload | ${Math.round(nativeWorkload.results / workload.length).toLocaleString("en")} | ` +
  `${per(nativeWorkload.find_read_us)} | ${per(wasmWorkload.find)} | ` +
  `${ratio(wasmWorkload.find, nativeWorkload.find_read_us, 2)} | ${per(wasmWorkload.array)} | ${per(wasmWorkload.alone)} | ` +
  `${ratio(wasmWorkload.alone, nativeWorkload.find_read_us)} | ${per(nativeWorkload.count_us)} | ` +
  `${per(wasmWorkload.count)} | ${ratio(wasmWorkload.count, nativeWorkload.count_us)} |`, "");
out.push(`Load in a fresh process, the median of ${loadReps}: the package's \`openWordList\` against the command-line ` +
  "host's `lx_load` (the same loader); compiling and instantiating the module before it is counted apart, and so " +
  "is a second load in the same instance once the first list is freed (on memory the first load touched, with the " +
  "code the engine optimized meanwhile).", "");
out.push("| Word list | Words | native | package | ratio | module compiled and instantiated | a second load | memory of the instance after the load |");
out.push("|---|---:|---:|---:|---:|---:|---:|---:|");
out.push(`| wamerican-huge | ${words} | ${ms(median(loads.native))} | ${ms(median(loads.wasm))} | ` +
  `${ratio(median(loads.wasm), median(loads.native), 2)} | ${ms(median(loads.module))} | ` +
  `${ms(median(loads.again))} (${ratio(median(loads.again), median(loads.native))}) | ` +
  `${(memoryAfterLoad / 1048576).toFixed(0)} MiB |`, "");
out.push("Where the time goes. The module's own search is about as fast as the native library's (the module " +
  "column); the calls from JavaScript into WebAssembly and back, with the clock read around them, take a few " +
  "hundred nanoseconds here, most of a small pattern's time. `find` hands over the lines of the results and gives " +
  "the list's strings for them, so a search of words listed before makes no string; what it adds to the search is " +
  "the array it returns (the array column) and a few nanoseconds a word to look each string up. The array is " +
  "most of it for large result lists: an array of more than about 16,000 entries (128 KB) is placed outside the " +
  "engine's young generation, on memory fresh from the system, and fresh memory costs about 12 µs a 4 KB page " +
  "on this machine; smaller ones cost what the state of the engine's heap makes them, which varies from run to " +
  "run. No `find` that returns `string[]` goes below the sum of the array and module columns, which is above " +
  "twice the native time for the largest patterns and for the workload, whose sum they weigh on. The first search that lists a word makes its string, decoding the words still missing in one " +
  "piece: for `*` on a list just loaded, tens of milliseconds, once.", "");
out.push("A load's own work takes about the native time: the second load in the same instance shows it. The first " +
  "one pays for two things on top. The module's memory is fresh, touched for the first time in 4 KB pages (the " +
  "native library asks for huge pages, which a module's memory does not get): about 12 µs a page here, some " +
  "300 ms for the 90 MB the index takes. And it runs once, as one long call, in the code of the engine's " +
  "baseline compiler: an engine compiles a function again with its optimizing compiler only once it has run " +
  "often. Growing the memory to the size needed in one step before the load changes neither (the pages are " +
  "touched all the same), `openWordList` already reads the file straight into the module's memory, and the " +
  "module is built with -O3; SIMD (-msimd128) did not make the load measurably faster.", "");
out.push("Size of the package without word lists:", "");
out.push("| What | Bytes | gzip -9 |");
out.push("|---|---:|---:|");
out.push(`| \`lexfind.wasm\` | ${kb(sizes.wasm)} | ${kb(sizes.wasmGzip)} |`);
out.push(`| every file it ships but the README, each gzipped | | ${kb(sizes.allGzip)} ${sizes.allGzip <= 300 * 1024 ? "✓" : "✗"} |`);
out.push(`| the npm tarball | ${kb(sizes.tgz)} | |`, "");
const section = out.join("\n");

const doc = fs.existsSync(opts.doc) ? fs.readFileSync(opts.doc, "utf8") : "# Benchmarks\n";
const begin = doc.indexOf("\n## WebAssembly\n");
let updated;
if (begin === -1) {
  updated = `${doc.replace(/\n*$/, "")}\n\n${section}`;
} else {
  const next = doc.indexOf("\n## ", begin + 1);
  updated = doc.slice(0, begin + 1) + section + (next === -1 ? "" : `\n${doc.slice(next + 1)}`);
}
fs.writeFileSync(opts.doc, updated.replace(/\n*$/, "\n"));
console.log(section);
if (sink === -1) console.log(sink);
