// cli.test.mjs: the package's command line (its bin, index.cjs) as an installed package gives it,
// against the native command-line host (LEXFIND_CLI): for each invocation of the table, both run
// with the same arguments and standard input, and must print the same bytes on standard output
// and on standard error (the milliseconds of --time aside) and end with the same status. The
// package's host runs as node_modules/.bin/lexfind; the invocations marked so run through
// `npx lexfind` and `node node_modules/lexfind/index.cjs` too. Small lists of its own, and
// Debian's wamerican.
// Run: node --test, in the folder where "lexfind" is installed, with LEXFIND_CLI set (scripts/test-wasm).
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import test from "node:test";
import { fileURLToPath } from "node:url";

import { LISTS, cli } from "./cases.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const folder = fs.mkdtempSync(path.join(os.tmpdir(), "lexfind-cli-"));
test.after(() => fs.rmSync(folder, { recursive: true }));
function file(name, text) {
  const at = path.join(folder, name);
  fs.writeFileSync(at, Buffer.from(text, "latin1"));
  return at;
}

const W = LISTS.wamerican;
const words = file("words.txt", "cat\ncot\ncut\nact\ncoat\nscat\nCat\ncaf\xe9\ncat\n");
// Line 3 has no score.
const scored = file("scored.txt", "cat;50\ncot;20\ncut\nact;-3\ncoat;7\nscat;12\ncat;9\nCat;40\n");
const tabbed = file("tabbed.txt", "cat\t5\ncot\t-2\ndog\t3\ncut\t+7\n");
const spaced = file("spaced.txt", "cat 5\ncot 6\nrock and roll 9\n");
const commas = file("commas.txt", "cat,1\ncot,2\ncut\n");
const crlf = file("crlf.txt", "cat;1\r\ncot;2\r\n");
const exclude = file("exclude.txt", "cat\ncut\nCat\n");
const missing = path.join(folder, "missing.txt");

// The arguments, standard input (or none), and whether the other ways in run it too.
const CASES = [
  // plain searches: the list first, or --words; patterns from the command line or standard input
  [[W, "c%t", "*ing", "qu*"], null, true],
  [["--words", W, "--count", "qu*", "*", "", "%%a%%%e%"]],
  [["--count", `--words=${W}`, "c%t"]],
  [[words, "c%t", "caf%", "*at", "*"]],
  [[W], "c%t\nca*\n\nzz", true],
  [["--count", W], "c%t\r\n*an*\nq%\0u*\n\n"],
  [["--count", W], "c%t\nzz"],
  // more than one read's worth of patterns, the last without its LF
  [["--count", W], Array.from({ length: 30000 }, (_, i) => ["c%t", "qu*", "%%a%%", ""][i % 4]).join("\n")],
  [["--words", W, "--", "-x", "--count", "-h"]],
  [[W, "-", "-h-"]],
  [["--words", words, "--words", W, "c%t"]],
  [["--time", W, "c%t", "qu*"]],
  [["--time", "--count", W], "c%t\n"],
  // what the hosts refuse, and what they say
  [[missing, "cat"], null, true],
  [[folder, "cat"]],
  [[], null, true],
  [["--count"]],
  [["--help"], null, true],
  [["-h", "--bogus", W]],
  [[W, "cat", "--help"]],
  [["--help=x", W, "cat"]],
  [["--version"], null, true],
  [["--version", "--count", W]],
  [["--bogus", W, "cat"], null, true],
  [["--=x", W]],
  [["--count=1", W, "cat"]],
  [["--limit"]],
  [["--limit", "x", W, "c%t"]],
  [["--limit", "--count", W, "c%t"]],
  [["--limit=-1", W, "c%t"]],
  [["--limit", "18446744073709551616", W, "c%t"]],
  [["--limit", "18446744073709551615", W, "c%t"]],
  [["--limit", "", W, "c%t"]],
  [["--min-score", "5", W, "c%t"]],
  [["--separator", ";", W, "c%t"]],
  [["--scores", W, "c%t"]],
  [["--letters", "--count", W, "c%t"]],
  [["--letters", "--scores", "--scored", W, "c%t"]],
  [["--scores", "--scored", "--count", scored, "c%t"]],
  [["--words", "--limit", "x"]],
  // scored lists
  [["--scored", scored, "c%t"]],
  [["--scored", "--default-score", "0", "--scores", scored, "c%t", "*at", "[a"]],
  [["--scored", "--default-score=-5", "--by-score", "--limit", "2", "--scores", scored, "c%t"]],
  [["--scored", "--default-score", "+7", "--min-score", "-2147483648", "--scores", scored, "c%t"]],
  [["--scored", "--default-score", "0", "--min-score", "10", "--count", scored, "c%t", "*"]],
  [["--scored", "--default-score", "2147483648", scored, "c%t"]],
  [["--scored", "--default-score", "1", "--min-score", "-2147483649", scored, "c%t"]],
  [["--scored", "--default-score", "1", "--min-score", "x", scored, "c%t"]],
  [["--scored", "--separator", "tab", "--scores", tabbed, "c%t", "%%%"]],
  [["--scored", "--separator", "space", "--scores", "--by-score", spaced, "*", "rock*"]],
  [["--scored", "--separator=,", "--default-score", "1", "--scores", commas, "c%t"]],
  [["--scored", "--separator", "ab", scored, "c%t"]],
  [["--scored", "--separator", "a", scored, "c%t"]],
  [["--scored", "--separator", "a", missing, "c%t"]],
  [["--scored", "--scores", crlf, "c%t"]],
  [["--scored", "--default-score", "0", missing, "c%t"]],
  // the richer syntax, folded case, the letters that fit, lines left out, limits
  [["--extended", W, "c[e-a]t", "c%t", "[^a-z]", "c[at", "c*t*"]],
  [["--extended", "--count", W], "c[at\nc*t\n[bc]a[^t]\n@#@#@\n\u00e9\nc%t\r\n"],
  [["--extended", words, "c%t", "*at"]],
  [["--fold-case", W, "CAT", "J%%%", "jo*"]],
  [["--fold-case", "--extended", "--letters", W, "J[aeiou]%%"]],
  [["--letters", W, "c%t", "c*", "q%%", "%%a%%%e%", ""]],
  [["--letters", "--scored", "--default-score", "0", "--min-score", "10", "--limit", "1", "--by-score",
    scored, "c%t", "%%%%"]],
  [["--exclude", exclude, W, "c%t"]],
  [["--exclude", exclude, words, "c%t", "*at"]],
  [["--exclude", exclude, "--fold-case", words, "c%t"]],
  [["--exclude", exclude, "--letters", words, "c%t"]],
  [["--exclude", exclude, "--scored", "--default-score", "0", "--scores", scored, "c%t"]],
  [["--exclude", missing, W, "c%t"]],
  [["--exclude", folder, W, "c%t"]],
  [["--exclude", missing, missing, "c%t"]],
  [["--limit", "0", W, "c%t", "*"]],
  [["--limit", "3", "--count", W, "*", "c%t"]],
  [["--limit", "5", W, "*ing"]],
  [["--extended", "--time", W, "c%t", "c[a"]],
  [["--letters", "--time", W, "c%t"]],
  [["--extended", W], "c%\0t\n"],
];

// What a host printed and its status; the milliseconds of --time, whose digits each host's
// language prints its own way, made MS.
function run(command, args, input) {
  const ran = spawnSync(command[0], [...command.slice(1), ...args], {
    cwd: here, input: input === null || input === undefined ? "" : Buffer.from(input, "utf8"),
    maxBuffer: 1 << 30,
  });
  if (ran.error) throw ran.error;
  return {
    status: ran.status,
    stdout: ran.stdout,
    stderr: ran.stderr.toString("latin1").replace(/ in [0-9.e+-]+ ms$/gm, " in MS ms"),
  };
}

const bin = path.join(here, "node_modules", ".bin", "lexfind");
const HOSTS = {
  "the bin": [bin],
  "npx lexfind": ["npx", "lexfind"],
  "node index.cjs": [process.execPath, path.join(here, "node_modules", "lexfind", "index.cjs")],
};

test("the package's command line prints what the native host prints, and ends as it does", () => {
  for (const [args, input, everyWay] of CASES) {
    const expected = run([cli()], args, input);
    for (const [name, command] of Object.entries(HOSTS)) {
      if (name !== "the bin" && !everyWay) continue;
      const got = run(command, args, input);
      const where = `${name} ${args.map((arg) => JSON.stringify(arg)).join(" ")}${input ? ` < ${JSON.stringify(input)}` : ""}`;
      assert.equal(got.stderr, expected.stderr, `${where}: standard error`);
      assert.ok(got.stdout.equals(expected.stdout), `${where}: standard output\n${got.stdout.toString("latin1").slice(0, 2000)}\n` +
        `the native host's:\n${expected.stdout.toString("latin1").slice(0, 2000)}`);
      assert.equal(got.status, expected.status, `${where}: the status`);
    }
  }
});

// A program that writes a pattern and waits for its answer before it writes the next gets each
// answer as soon as that pattern is read, as from the native host.
test("patterns from standard input are answered as each one is read", { timeout: 20000 }, async (t) => {
  const { spawn } = await import("node:child_process");
  const host = spawn(bin, ["--count", W], { cwd: here, stdio: ["pipe", "pipe", "inherit"] });
  t.after(() => host.kill());
  let got = "";
  const answer = () => new Promise((resolve) => {
    const read = (chunk) => {
      got += chunk;
      if (got.endsWith("\n")) {
        host.stdout.off("data", read);
        resolve(got);
      }
    };
    host.stdout.on("data", read);
  });
  for (const [pattern, expected] of [["c%t", "c%t\t3\n"], ["qu%%", "qu%%\t"]]) {
    got = "";
    const answered = answer();
    host.stdin.write(`${pattern}\n`);
    assert.ok((await answered).startsWith(expected), `${pattern}: ${got}`);
  }
  host.stdin.end();
  const status = await new Promise((resolve) => host.once("exit", resolve));
  assert.equal(status, 0);
});

// A reader that stops early closes the pipe; the host stops too, without a word on standard
// error.
test("a reader that stops early ends the host quietly", () => {
  const head = (host) => spawnSync("sh", ["-c", `"${host}" "${W}" '*' '*' '*' | head -n 2`], { cwd: here });
  const [got, expected] = [head(bin), head(cli())];
  assert.equal(got.stdout.toString(), expected.stdout.toString());
  assert.equal(got.stdout.toString().split("\n").length, 3);
  assert.equal(got.stderr.toString(), "");
});
