// cases.mjs: the patterns and word lists every test of the package runs, and what the
// command-line host (build/linux-x64/lexfind, the native library through its four exports)
// lists for them: the package must list the same words, byte for byte, in the same order.
// The environment names the host (LEXFIND_CLI) and the sample list (LEXFIND_SAMPLE_WORDS,
// data/words-sample.txt); scripts/test-wasm sets both.
import { execFileSync } from "node:child_process";

export const PATTERNS = [
  // the examples of the pattern syntax (include/lexfind_api.h) and more
  "cat", "c%t", "ca*", "*at", "*%t", "*s", "*at*", "*", "**", "%", "a%", "*a*", "12", "CAT", "",
  "qu*", "*ing", "*an*", "%%%%%", "caf%", "house", "inter*", "ab%%*", "*ness", "*tion*",
  // crossword patterns: the position index's engine
  "%%a%%%e%", "s%%%%%", "%r%*", "%r%%%s", "%%%%%%%%%%%%e", "%u%%%%%%%%n", "%%%%%%%s",
  // bytes that are ignored, and UTF-8 in a pattern
  "c-a-t", "C%T", "c%t\u00e9", "ca%*x",
];

export const LISTS = {
  sample: process.env.LEXFIND_SAMPLE_WORDS,
  wamerican: "/usr/share/dict/american-english",
};

export function cli() {
  const host = process.env.LEXFIND_CLI;
  if (!host) throw new Error("LEXFIND_CLI names no command-line host");
  return host;
}

// The lines of `output` as Buffers, each without its LF.
function lines(output) {
  const found = [];
  let start = 0;
  for (let end = output.indexOf(10); end !== -1; end = output.indexOf(10, start)) {
    found.push(output.subarray(start, end));
    start = end + 1;
  }
  return found;
}

// For each pattern, the words the command-line host lists from the word list `file`, as Buffers:
// one run for the counts (PATTERN TAB COUNT a line), one for the words of all the patterns.
export function expectedWords(file, patterns = PATTERNS) {
  const run = (args) => execFileSync(cli(), ["--words", file, ...args, ...patterns],
    { stdio: ["ignore", "pipe", "ignore"], maxBuffer: 1 << 30 });
  const counts = lines(run(["--count"])).map((line) => {
    const text = line.toString("latin1");
    return Number(text.slice(text.lastIndexOf("\t") + 1));
  });
  const words = lines(run([]));
  const expected = new Map();
  let at = 0;
  patterns.forEach((pattern, i) => {
    expected.set(pattern, words.slice(at, at + counts[i]));
    at += counts[i];
  });
  if (at !== words.length) throw new Error("the command-line host's counts and words disagree");
  return expected;
}

// What the command-line host answers for a query of queries.mjs on the list `file`: its words
// (Buffers), their scores (on a list opened --scored, else null), the count, and the letters that
// fit as it prints them (for a pattern without "*", else null). `exclude` names the --exclude
// file, or is null.
export function hostAnswers(file, openArgs, pattern, searchArgs, exclude = null) {
  const args = ["--words", file, ...openArgs, ...searchArgs, ...(exclude ? ["--exclude", exclude] : [])];
  const run = (more) => execFileSync(cli(), [...args, ...more, "--", pattern],
    { stdio: ["ignore", "pipe", "ignore"], maxBuffer: 1 << 30 });
  const words = lines(run([]));
  let scores = null;
  if (openArgs.includes("--scored")) {
    scores = lines(run(["--scores"])).map((line) => Number(line.subarray(line.lastIndexOf(9) + 1).toString()));
  }
  const counted = run(["--count"]).toString("latin1");
  const count = Number(counted.slice(counted.lastIndexOf("\t") + 1));
  const letters = pattern.includes("*") ? null : run(["--letters"]).toString("utf8");
  return { words, scores, count, letters };
}
