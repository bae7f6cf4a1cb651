// browser.mjs: the npm package in a real browser. Serves a test page (browser-page.html and
// browser-page.mjs), the installed package where a project's own server would have it
// (/node_modules/lexfind/), the word lists and what the command-line host lists for them (as
// JSON) from a small HTTP server on 127.0.0.1, opens the page in headless Chromium, and waits for
// the page to post its report. The page is one without a bundler: its import map gives the name
// "lexfind" the package's module, and its module worker imports the package by its path. It
// fetches lexfind.wasm and the lists the way a web game would, and checks the words of every
// pattern of cases.mjs, in the worker too; then the options of a list and of a search, the scores,
// the letters that fit and the sets of lines, on the small lists of queries.mjs and on its queries
// of wamerican and of a scored list made of it (served too), against the command-line host.
//
//   node browser.mjs PACKAGE_FOLDER [BUNDLE]
//
// PACKAGE_FOLDER is the installed package (node_modules/lexfind); BUNDLE, when given, is an ES
// module bundle of it for the browser, which the import map and the worker name instead, with
// lexfind.wasm served beside it, where a bundle that leaves new URL("./lexfind.wasm",
// import.meta.url) alone looks for it. LEXFIND_CLI and LEXFIND_SAMPLE_WORDS as for cases.mjs;
// CHROMIUM names the browser (default: chromium). Exits 0 when the page reports no failure.
import { spawn } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { LISTS, PATTERNS, expectedWords, hostAnswers } from "./cases.mjs";
import { QUERIES, scoredList } from "./queries.mjs";

const [packageFolder, bundle] = process.argv.slice(2);
if (!packageFolder) {
  console.error("usage: node browser.mjs PACKAGE_FOLDER [BUNDLE]");
  process.exit(2);
}
const here = path.dirname(fileURLToPath(import.meta.url));
const decoder = new TextDecoder();

const expected = {};
for (const [name, file] of Object.entries(LISTS)) {
  const words = expectedWords(file);
  expected[name] = Object.fromEntries(PATTERNS.map((pattern) =>
    [pattern, words.get(pattern).map((word) => decoder.decode(word))]));
}

// The queries of queries.mjs, as the command-line host answers them (the words as strings), on
// wamerican and on the scored list made of it, which the page fetches too.
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "lexfind-browser-"));
const scoredText = Buffer.from(scoredList(fs.readFileSync(LISTS.wamerican, "latin1")), "latin1");
const queryFiles = { wamerican: LISTS.wamerican, scored: path.join(scratch, "scored.txt") };
fs.writeFileSync(queryFiles.scored, scoredText);
const queries = QUERIES.map(([name, , openArgs, pattern, , searchArgs, excluded], i) => {
  let exclude = null;
  if (excluded) {
    exclude = path.join(scratch, `exclude-${i}.txt`);
    fs.writeFileSync(exclude, `${excluded.join("\n")}\n`);
  }
  const answer = hostAnswers(queryFiles[name], openArgs, pattern, searchArgs, exclude);
  return { ...answer, words: answer.words.map((word) => decoder.decode(word)) };
});
fs.rmSync(scratch, { recursive: true });

const TYPES = { ".mjs": "text/javascript", ".js": "text/javascript", ".cjs": "text/javascript",
  ".wasm": "application/wasm", ".html": "text/html", ".json": "application/json",
  ".txt": "text/plain" };

// The package's module where the page and the worker name it, and what names it instead for the
// bundled run.
const MODULE = "/node_modules/lexfind/index.mjs";
const entry = bundle ? "/bundle/lexfind.mjs" : MODULE;
const served = (file) => fs.readFileSync(path.join(here, file), "utf8").replaceAll(MODULE, entry);

// What the server answers: a file's path, or [the bytes themselves, their extension's type].
const routes = new Map([
  ["/", [served("browser-page.html"), ".html"]],
  ["/browser-page.mjs", path.join(here, "browser-page.mjs")],
  ["/browser-worker.mjs", [served("browser-worker.mjs"), ".mjs"]],
  ["/queries.mjs", path.join(here, "queries.mjs")],
  ["/lists/sample.txt", LISTS.sample],
  ["/lists/wamerican.txt", LISTS.wamerican],
  ["/lists/scored.txt", [scoredText, ".txt"]],
  ["/expected.json", [JSON.stringify({ patterns: PATTERNS, lists: expected, queries }), ".json"]],
  // What a server that answers every path with a page of its own sends for lexfind.wasm.
  ["/not-wasm/lexfind.wasm", ["<!doctype html>\n<title>Not found</title>\n", ".html"]],
]);
for (const file of fs.readdirSync(packageFolder)) {
  routes.set(`/node_modules/lexfind/${file}`, path.join(packageFolder, file));
}
if (bundle) {
  routes.set("/bundle/lexfind.mjs", bundle);
  routes.set("/bundle/lexfind.wasm", path.join(packageFolder, "lexfind.wasm"));
}

let report;
const reported = new Promise((resolve) => {
  report = resolve;
});

const server = http.createServer((request, response) => {
  const { pathname } = new URL(request.url, "http://127.0.0.1");
  if (request.method === "POST" && pathname === "/report") {
    const chunks = [];
    request.on("data", (chunk) => chunks.push(chunk));
    request.on("end", () => {
      response.end("thanks");
      report(JSON.parse(Buffer.concat(chunks).toString("utf8")));
    });
    return;
  }
  const route = routes.get(pathname);
  if (route === undefined) {
    response.writeHead(404).end();
    return;
  }
  const [body, extension] = Array.isArray(route) ? route : [fs.readFileSync(route), path.extname(route)];
  const type = TYPES[extension] || "application/octet-stream";
  response.writeHead(200, { "Content-Type": type, "Cache-Control": "no-store" }).end(body);
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const { port } = server.address();

const profile = fs.mkdtempSync(path.join(os.tmpdir(), "lexfind-chromium-"));
const browser = spawn(process.env.CHROMIUM || "chromium", [
  "--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--no-first-run",
  "--no-default-browser-check", "--disable-extensions", `--user-data-dir=${profile}`,
  `http://127.0.0.1:${port}/`,
], { stdio: ["ignore", "ignore", "pipe"], detached: true });
let browserLog = "";
browser.stderr.on("data", (chunk) => {
  browserLog += chunk;
});
const exited = new Promise((resolve) => browser.once("exit", (code) => resolve({ exited: code })));
// A page that never reports (a browser that cannot start, a script that hangs) fails the run
// instead of holding it for ever.
const stalled = new Promise((resolve) => setTimeout(() => resolve({ stalled: true }), 180000).unref());

const outcome = await Promise.race([reported, exited, stalled]);
try {
  process.kill(-browser.pid, "SIGKILL");  // the browser's own process group, which it started
} catch {
  // gone already
}
server.close();
fs.rmSync(profile, { recursive: true, force: true });

const what = bundle ? "Chromium, the package bundled" : "Chromium, the package as installed";
if (!Array.isArray(outcome.failures)) {
  console.error(`FAIL: ${what}: no report from the page (${JSON.stringify(outcome)})`);
  console.error(browserLog.split("\n").slice(-20).join("\n"));
  process.exit(1);
}
if (outcome.failures.length > 0) {
  console.error(`FAIL: ${what} (${outcome.browser}): ${outcome.failures.length} of ${outcome.checks} checks failed:`);
  for (const failure of outcome.failures.slice(0, 20)) console.error(`  ${failure}`);
  process.exit(1);
}
if (outcome.entry !== new URL(entry, `http://127.0.0.1:${port}/`).href) {
  console.error(`FAIL: ${what}: the page imported ${outcome.entry}, not ${entry}`);
  process.exit(1);
}
console.log(`   ${what} (${outcome.browser}): ${outcome.checks} checks passed, a page with an import map and a module worker`);
