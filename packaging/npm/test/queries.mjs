// queries.mjs: the tables of the options of a list and of a search, for the Node tests
// (options.test.mjs) and the browser page (browser-page.mjs, which browser.mjs serves this to):
// small lists whose answers are worked by hand, and queries on Debian's wamerican, and on a scored
// list made of it, whose answers the command-line host gives (cases.mjs asks it). Imports
// nothing, so that a page can load it.

const encoder = new TextEncoder();
export const bytes = (text) => encoder.encode(text);

// A scored list, its lines (0 first): cat 50, cot 20, cut 1, act -3, coat 7, scat 12, cat 9.
export const SCORED = "cat;50\ncot;20\ncut;1\nact;-3\ncoat;7\nscat;12\ncat;9\n";
// Words with capitals, for foldCase: "C-3PO"'s letters are c, p, o (or p, o unfolded).
export const CAPITALS = "Cat\ncat\nCAT\ncot\nC-3PO\n";
export const LISTS = { scored: [SCORED, { scored: true }], capitals: [CAPITALS, undefined],
  folded: [CAPITALS, { foldCase: true }] };

// Opening a list with options: the list's text, the options, and each line's word and score (null
// for a list without scores), or the error's code and line.
export const OPEN_CASES = [
  ["cat;50\ncot;20\nrock;n;roll;9\ncut\n", { scored: true, defaultScore: 7 },
    { words: ["cat", "cot", "rock;n;roll", "cut"], scores: [50, 20, 9, 7] }],
  ["cat\t5\ncot\t-2\n", { scored: true, separator: "\t" }, { words: ["cat", "cot"], scores: [5, -2] }],
  ["cat 5\ncot;6 7\n", { scored: true, separator: 32 }, { words: ["cat", "cot;6"], scores: [5, 7] }],
  ["cat,1\ncot;2\n", { scored: true, separator: ",", defaultScore: 0 },
    { words: ["cat", "cot;2"], scores: [1, 0] }],
  ["cat;+5\ncot;-0\n", { scored: true }, { words: ["cat", "cot"], scores: [5, 0] }],
  ["cat;2147483647\ncot;-2147483648\n", { scored: true },
    { words: ["cat", "cot"], scores: [2147483647, -2147483648] }],
  ["cat;2147483648\ncot;1e3\n", { scored: true, defaultScore: 1 },
    { words: ["cat;2147483648", "cot;1e3"], scores: [1, 1] }],
  ["cat;\ncat;x\n\n", { scored: true, defaultScore: -4 },
    { words: ["cat;", "cat;x", ""], scores: [-4, -4, -4] }],
  ["cat;1\r\ncot;2\r\n", { scored: true }, { words: ["cat", "cot"], scores: [1, 2] }],
  ["cat;1\ncot;2", { scored: true }, { words: ["cat"], scores: [1] }],
  ["cat;1\n", {}, { words: ["cat;1"], scores: null }],
  ["cat;1\n", { scored: false, foldCase: false }, { words: ["cat;1"], scores: null }],
  ["Cat;1\n", { foldCase: true }, { words: ["Cat;1"], scores: null }],
  ["cat;1\ncot\n", { scored: true }, { code: "SCORE", line: 2 }],
  ["\ncat;1\n", { scored: true }, { code: "SCORE", line: 1 }],
  ["a;1\nb;2\nc;x\n", { scored: true }, { code: "SCORE", line: 3 }],
  ["cat\t1\n", { scored: true, separator: "\t", defaultScore: null }, { words: ["cat"], scores: [1] }],
  ["cat;1\n", { scored: true, separator: "a" }, { code: "ARGUMENT" }],
  ["cat;1\n", { scored: true, separator: "\n" }, { code: "ARGUMENT" }],
  ["cat;1\n", { scored: true, separator: 13 }, { code: "ARGUMENT" }],
];

// Searches with options: the list (LISTS), the pattern, the options (exclude as an array of lines,
// made a set of lines by the runner), the words found and their lines.
export const SEARCH_CASES = [
  ["scored", "c%t", undefined, ["cat", "cat", "cot", "cut"], [0, 6, 1, 2]],
  ["scored", "c%t", {}, ["cat", "cat", "cot", "cut"], [0, 6, 1, 2]],
  ["scored", "c%t", { byScore: true }, ["cat", "cot", "cat", "cut"], [0, 1, 6, 2]],
  ["scored", "c%t", { minScore: 9 }, ["cat", "cat", "cot"], [0, 6, 1]],
  ["scored", "c%t", { minScore: 10, byScore: true }, ["cat", "cot"], [0, 1]],
  ["scored", "c%t", { minScore: -2147483648 }, ["cat", "cat", "cot", "cut"], [0, 6, 1, 2]],
  ["scored", "c%t", { limit: 2 }, ["cat", "cat"], [0, 6]],
  ["scored", "c%t", { limit: 0 }, [], []],
  ["scored", "c%t", { limit: Infinity, minScore: null }, ["cat", "cat", "cot", "cut"], [0, 6, 1, 2]],
  ["scored", "c%t", { limit: 2 ** 32 }, ["cat", "cat", "cot", "cut"], [0, 6, 1, 2]],
  ["scored", "c%t", { limit: 2 ** 53 - 1 }, ["cat", "cat", "cot", "cut"], [0, 6, 1, 2]],
  ["scored", "c%t", { byScore: true, limit: 1 }, ["cat"], [0]],
  ["scored", "c%t", { exclude: [0] }, ["cat", "cot", "cut"], [6, 1, 2]],
  ["scored", "c%t", { exclude: [0, 6], limit: 1 }, ["cot"], [1]],
  ["scored", "c%t", { exclude: [0], byScore: true }, ["cot", "cat", "cut"], [1, 6, 2]],
  ["scored", "c%t", { exclude: [] }, ["cat", "cat", "cot", "cut"], [0, 6, 1, 2]],
  ["scored", "%%%%", { byScore: true }, ["scat", "coat"], [5, 4]],
  ["scored", "ca*", { minScore: 10 }, ["cat"], [0]],
  ["scored", "c*t", { extended: true }, ["cat", "cat", "cot", "cut", "coat"], [0, 6, 1, 2, 4]],
  ["scored", "*at", { extended: true }, ["cat", "cat", "coat", "scat"], [0, 6, 4, 5]],
  ["scored", "[ac]%t", { extended: true }, ["act", "cat", "cat", "cot", "cut"], [3, 0, 6, 1, 2]],
  ["scored", "[a-c]?[s-z]", { extended: true, byScore: true }, ["cat", "cot", "cat", "cut", "act"],
    [0, 1, 6, 2, 3]],
  ["scored", "#@@#", { extended: true }, ["coat"], [4]],
  ["scored", "[^c].%", { extended: true }, ["act"], [3]],
  ["scored", "[!c]*", { extended: true, minScore: 0 }, ["scat"], [5]],
  ["scored", "c*", { extended: true, exclude: [0, 1, 2], limit: 2 }, ["cat", "coat"], [6, 4]],
  ["capitals", "cat", undefined, ["cat"], [1]],
  ["capitals", "C%T", undefined, [], []],
  ["capitals", "at", { extended: true }, ["Cat"], [0]],
  ["folded", "cat", undefined, ["Cat", "cat", "CAT"], [0, 1, 2]],
  ["folded", "CAT", undefined, ["Cat", "cat", "CAT"], [0, 1, 2]],
  ["folded", "c%%", undefined, ["Cat", "cat", "CAT", "cot", "C-3PO"], [0, 1, 2, 3, 4]],
  ["folded", "C[A-B]T", { extended: true }, ["Cat", "cat", "CAT"], [0, 1, 2]],
  ["folded", "c%t", { exclude: [1, 3] }, ["Cat", "CAT"], [0, 2]],
];

// Searches in a row on one list, each with its options: the instance keeps one query and sets
// only what differs, so each must find what it would alone, whatever came before.
export const SEARCH_SEQUENCE = [
  [{ limit: 1, byScore: true, minScore: 5, extended: true, exclude: [0] }, ["cot"]],
  [undefined, ["cat", "cat", "cot", "cut"]],
  [{ minScore: 5 }, ["cat", "cat", "cot"]],
  [{}, ["cat", "cat", "cot", "cut"]],
  [{ exclude: [0, 1] }, ["cat", "cut"]],
  [{ byScore: true }, ["cat", "cot", "cat", "cut"]],
  [{ limit: 3, exclude: [6] }, ["cat", "cot", "cut"]],
  [{ limit: 3 }, ["cat", "cat", "cot"]],
];

// The letters that fit, on LISTS: the pattern, the options, each position's letters and counts as
// the command line prints them, and the total.
export const LETTERS_CASES = [
  ["scored", "c%t", undefined, ["c=4", "a=2 o=1 u=1", "t=4"], 4],
  ["scored", "c%t", { minScore: 9 }, ["c=3", "a=2 o=1", "t=3"], 3],
  ["scored", "c%t", { exclude: [0] }, ["c=3", "a=1 o=1 u=1", "t=3"], 3],
  ["scored", "c%t", { limit: 1, byScore: true }, ["c=4", "a=2 o=1 u=1", "t=4"], 4],
  ["scored", "%%%%", undefined, ["c=1 s=1", "c=1 o=1", "a=2", "t=2"], 2],
  ["scored", "%%%", { minScore: 0 }, ["c=4", "a=2 o=1 u=1", "t=4"], 4],
  ["scored", "[ac]%t", { extended: true }, ["a=1 c=4", "a=2 c=1 o=1 u=1", "t=5"], 5],
  ["scored", "#@#", { extended: true, minScore: 15 }, ["c=2", "a=1 o=1", "t=2"], 2],
  ["scored", "q%%", undefined, ["", "", ""], 0],
  ["scored", "", undefined, [], 0],
  ["folded", "C%T", undefined, ["c=4", "a=3 o=1", "t=4"], 4],
  ["folded", "c%o", { extended: true }, ["c=1", "p=1", "o=1"], 1],
  ["capitals", "%%%", undefined, ["c=2", "a=1 o=1", "t=2"], 2],
];

// Patterns that a syntax refuses: the pattern, the syntax, the call, the code and the byte offset.
export const PATTERN_FAULTS = [
  ["c[e-a]t", true, "find", "PATTERN_RANGE", 2],
  ["c[at", true, "find", "PATTERN_SET", 1],
  ["[", true, "count", "PATTERN_SET", 0],
  ["c1t", true, "find", "PATTERN_BYTE", 1],
  ["c\u00e9", true, "findBytes", "PATTERN_BYTE", 1],
  ["\u00e9\u00e9x", true, "count", "PATTERN_BYTE", 0],
  ["[^a-z]", true, "findLines", "PATTERN_EMPTY", 0],
  ["c[]t", true, "find", "PATTERN_EMPTY", 1],
  ["c[!a-z]", true, "letters", "PATTERN_EMPTY", 1],
  ["c*", false, "letters", "PATTERN_STAR", 1],
  ["c%t*", false, "letters", "PATTERN_STAR", 3],
  ["*c", false, "letters", "PATTERN_STAR", 0],
  ["c*t", true, "letters", "PATTERN_STAR", 1],
];

// The rows of `letters` as the command line prints them ("a=2 o=1 u=1"), one a position.
export function rowsOf(letters) {
  const rows = [];
  for (let p = 0; p < letters.positions; ++p) {
    const row = [];
    for (let x = 0; x < 26; ++x) {
      const count = letters.counts[26 * p + x];
      if (count !== 0) row.push(`${String.fromCharCode(97 + x)}=${count}`);
    }
    rows.push(row.join(" "));
  }
  return rows;
}

// The letters as the command line's --letters prints them.
export const lettersText = (letters) =>
  rowsOf(letters).map((row, p) => `${p + 1}:${row ? ` ${row}` : ""}\n`).join("") + `total: ${letters.total}\n`;

// Queries on Debian's wamerican ("wamerican") and on the scored list made of it ("scored", see
// scoredList), against the command-line host: the list, the package's options of the list and
// the host's, the pattern, the package's options of the search and the host's, and the words of
// wamerican whose lines the search leaves out (--exclude).
export const QUERIES = [
  ["wamerican", undefined, [], "%%a%%%e%", { extended: true }, ["--extended"]],
  ["wamerican", undefined, [], "c*t", { extended: true }, ["--extended"]],
  ["wamerican", undefined, [], "[bc]a[^t]", { extended: true }, ["--extended"]],
  ["wamerican", undefined, [], "s@#@#", { extended: true }, ["--extended"]],
  ["wamerican", undefined, [], "*ing", { extended: true, limit: 20 }, ["--extended", "--limit", "20"]],
  ["wamerican", undefined, [], "%%%%%", { limit: 25 }, ["--limit", "25"]],
  ["wamerican", { foldCase: true }, ["--fold-case"], "a%%%", {}, []],
  ["wamerican", { foldCase: true }, ["--fold-case"], "J[aeiou]%%", { extended: true }, ["--extended"]],
  ["wamerican", undefined, [], "c%t", {}, [], ["cat", "cot", "dog", "Cot"]],
  ["wamerican", undefined, [], "*an*", { limit: 100 }, ["--limit", "100"], ["banana", "an", "can"]],
  ["scored", { scored: true, defaultScore: 0 }, ["--scored", "--default-score", "0"], "c%t",
    { byScore: true }, ["--by-score"]],
  ["scored", { scored: true, defaultScore: -7 }, ["--scored", "--default-score", "-7"], "%%a%%%e%",
    { extended: true, minScore: 1000, byScore: true, limit: 10 },
    ["--extended", "--min-score", "1000", "--by-score", "--limit", "10"]],
  ["scored", { scored: true, defaultScore: 0 }, ["--scored", "--default-score", "0"], "*ing",
    { minScore: 1200 }, ["--min-score", "1200"]],
  ["scored", { scored: true, defaultScore: 5, foldCase: true },
    ["--scored", "--default-score", "5", "--fold-case"], "qu%%%", { minScore: 0, byScore: true },
    ["--min-score", "0", "--by-score"], ["quack", "quail", "quirk"]],
];

// wamerican made a scored list: each line the word, ";" and a score from -500 to 1499 (by its
// line's number), every 50th line without one (a list that needs a default score).
export function scoredList(text) {
  const lines = text.split("\n");
  const last = lines.pop();  // after the last LF
  return lines.map((word, i) => (i % 50 === 49 ? word : `${word};${(i * 7919) % 2000 - 500}`))
    .join("\n") + "\n" + last;
}

// The lines of `list` whose word is one of `words`, as --exclude leaves them out.
export function linesOf(list, words) {
  const wanted = new Set(words);
  const lines = [];
  for (let line = 0; line < list.size; ++line) {
    if (wanted.has(list.word(line))) lines.push(line);
  }
  return lines;
}
