// bench/wasm_letters.mjs: the letters that fit from JavaScript, through the npm package, against
// what a host does without them: list the words through the package and count their letters
// itself. The same run, the same list, the same patterns, taking turns.
//
//   node wasm_letters.mjs --package DIR --words FILE [--workload FILE] [--rounds N]
//       [--scored] [--fold-case] [--extended]
//
// DIR is the package (build/npm/lexfind, which scripts/build-wasm makes), FILE the word list
// (wamerican-huge), opened with --scored and --fold-case as those say (a scored list, as
// bench/filler_bench writes one). The workloads, one a line of the output:
//   crossword   the patterns of --workload FILE, one a line: bench/crossword.h's crossword
//               workload (api_host_bench --print-workload WORDS prints it); left out without it
//   half        3,000 patterns drawn here from the list's words of 4 to 14 lowercase letters,
//               each letter kept or made "%" by a coin's toss (one letter kept at least)
// For each pattern, with --extended in the richer syntax:
//   letters  list.letters(pattern): the counts from the index, a Letters
//   host     list.find(pattern), then each word's letters taken as the list takes them (a to z,
//            and A to Z as a to z on a list that folds case, the rest passed over) and counted a
//            position at a time into a Uint32Array of 26 a position
//   bytes    the same from list.findBytes(pattern): the words' bytes, no string made
// The three are checked equal on every pattern first (the script ends with status 1, naming the
// pattern, where not), and run once each untimed, so that the list has made every string the
// workload lists and the engine has compiled the loops. Then each runs the whole workload,
// taking turns round by round (N rounds, default 7); the figures are the median round's time a
// pattern, in microseconds, and the median of the rounds' ratios (host / letters, bytes /
// letters). JSON, one line a workload.
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";

function options(argv) {
  const given = { rounds: "7", scored: false, "fold-case": false, extended: false };
  for (let i = 0; i < argv.length; ++i) {
    const name = argv[i].replace(/^--/, "");
    if (name === "scored" || name === "fold-case" || name === "extended") given[name] = true;
    else given[name] = argv[++i];
  }
  for (const name of ["package", "words"]) {
    if (!given[name]) throw new Error(`wasm_letters: --${name} is missing`);
  }
  return given;
}

const opts = options(process.argv.slice(2));
const rounds = Number(opts.rounds);
const fold = opts["fold-case"];
const lexfind = await import(pathToFileURL(path.join(path.resolve(opts.package), "node.mjs")).href);
const lx = lexfind.loadLexfindSync();
const list = lx.openWordList(opts.words, opts.scored || fold
  ? { scored: opts.scored, defaultScore: opts.scored ? 0 : undefined, foldCase: fold } : undefined);
const search = opts.extended ? { extended: true } : undefined;

// 3,000 patterns from the list's words of 4 to 14 lowercase letters, half their letters made "%".
function halfWorkload() {
  const pool = [];
  for (let line = 0; line < list.size; ++line) {
    const word = list.word(line);
    if (/^[a-z]{4,14}$/.test(word)) pool.push(word);
  }
  let seed = 20270105;
  const random = () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648;
  };
  const patterns = [];
  while (patterns.length < 3000) {
    const word = pool[Math.floor(random() * pool.length)];
    let pattern = "";
    for (const letter of word) pattern += random() < 0.5 ? letter : "%";
    if (!/[a-z]/.test(pattern)) {
      const at = Math.floor(random() * word.length);
      pattern = pattern.slice(0, at) + word[at] + pattern.slice(at + 1);
    }
    patterns.push(pattern);
  }
  return patterns;
}

// The letters the host counts itself, from the words as strings or as bytes.
function hostLetters(pattern, positions) {
  const words = list.find(pattern, search);
  const counts = new Uint32Array(26 * positions);
  for (let w = 0; w < words.length; ++w) {
    const word = words[w];
    for (let i = 0, p = 0; i < word.length; ++i) {
      let c = word.charCodeAt(i);
      if (fold && c >= 65 && c <= 90) c += 32;
      if (c >= 97 && c <= 122) ++counts[26 * p++ + c - 97];
    }
  }
  return { counts, total: words.length };
}

function byteLetters(pattern, positions) {
  const words = list.findBytes(pattern, search);
  const counts = new Uint32Array(26 * positions);
  for (let w = 0; w < words.length; ++w) {
    const word = words[w];
    for (let i = 0, p = 0; i < word.length; ++i) {
      let c = word[i];
      if (fold && c >= 65 && c <= 90) c += 32;
      if (c >= 97 && c <= 122) ++counts[26 * p++ + c - 97];
    }
  }
  return { counts, total: words.length };
}

const same = (a, b) => a.total === b.total && a.counts.length === b.counts.length &&
  a.counts.every((count, i) => count === b.counts[i]);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
let sink = 0;

function measure(name, patterns) {
  const positions = patterns.map((pattern) => list.letters(pattern, search).positions);
  for (const [i, pattern] of patterns.entries()) {
    const fit = list.letters(pattern, search);
    for (const [how, made] of [["host", hostLetters(pattern, positions[i])], ["bytes", byteLetters(pattern, positions[i])]]) {
      if (!same(fit, made)) {
        console.error(`wasm_letters: ${name}: ${JSON.stringify(pattern)}: the ${how}'s counts differ from letters()`);
        process.exit(1);
      }
    }
  }
  const ways = {
    letters: () => {
      for (const pattern of patterns) sink += list.letters(pattern, search).total;
    },
    host: () => {
      for (let i = 0; i < patterns.length; ++i) sink += hostLetters(patterns[i], positions[i]).total;
    },
    bytes: () => {
      for (let i = 0; i < patterns.length; ++i) sink += byteLetters(patterns[i], positions[i]).total;
    },
  };
  for (const run of Object.values(ways)) run();
  const times = { letters: [], host: [], bytes: [] };
  for (let round = 0; round < rounds; ++round) {
    for (const [way, run] of Object.entries(ways)) {
      const start = performance.now();
      run();
      times[way].push((performance.now() - start) * 1000 / patterns.length);
    }
  }
  let words = 0;
  for (const pattern of patterns) words += list.count(pattern, search);
  const ratio = (way) => median(times[way].map((time, round) => time / times.letters[round]));
  return {
    workload: name, patterns: patterns.length, words_a_pattern: words / patterns.length,
    letters_us: median(times.letters), host_us: median(times.host), bytes_us: median(times.bytes),
    host_ratio: ratio("host"), bytes_ratio: ratio("bytes"), rounds,
  };
}

const workloads = [];
if (opts.workload) {
  workloads.push(["crossword", fs.readFileSync(opts.workload, "utf8").split("\n").filter(Boolean)]);
}
workloads.push(["half", halfWorkload()]);
for (const [name, patterns] of workloads) {
  const row = measure(name, patterns);
  console.log(JSON.stringify({
    ...row, node: process.version, words: path.basename(opts.words), scored: opts.scored,
    fold_case: fold, extended: opts.extended,
  }));
}
if (sink === -1) console.log(sink);
