// options.test.mjs: the options of a list and of a search, as a Node.js program takes them from
// the package installed from its tarball: lists opened with scores, a separator, a default score
// and case folded, from bytes and from a path; searches with the richer syntax, a minimum score,
// the order by score, a limit and lines left out (a set of lines, the caller's); the scores beside
// the words; the letters that fit; the errors of each, with their line or byte offset. First on
// the small lists of queries.mjs, whose answers are worked by hand, then on Debian's wamerican
// and a scored list made of it, against what the command-line host answers.
// Run: node --test, in a folder where "lexfind" is installed, with LEXFIND_CLI set (scripts/test-wasm).
import assert from "node:assert/strict";
import fs from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import test from "node:test";

import * as lexfind from "lexfind";
import { LISTS as HOST_LISTS, hostAnswers } from "./cases.mjs";
import {
  LETTERS_CASES, LISTS, OPEN_CASES, PATTERN_FAULTS, QUERIES, SCORED, SEARCH_CASES, SEARCH_SEQUENCE,
  bytes, lettersText, linesOf, rowsOf, scoredList,
} from "./queries.mjs";

const required = createRequire(import.meta.url)("lexfind");
const folder = fs.mkdtempSync(path.join(os.tmpdir(), "lexfind-options-"));
test.after(() => fs.rmSync(folder, { recursive: true }));
let files = 0;
function listFile(text) {
  const file = path.join(folder, `list-${++files}.txt`);
  fs.writeFileSync(file, typeof text === "string" ? Buffer.from(text, "utf8") : text);
  return file;
}

const lx = lexfind.loadLexfindSync();
// The scores of SCORED, by line.
const SCORES = [50, 20, 1, -3, 7, 12, 9];
const openList = (name) => lx.wordList(bytes(LISTS[name][0]), LISTS[name][1]);
// The options of a case, its array of lines to leave out made a set of lines.
function searchOptions(options) {
  if (options === undefined || !Array.isArray(options.exclude)) return options;
  return { ...options, exclude: lx.lines(options.exclude) };
}

// A LexfindError of both copies of the package, with its code, and a TypeError, a RangeError or
// neither.
function assertError(error, code, kind, where) {
  assert.ok(error instanceof lexfind.LexfindError && error instanceof required.LexfindError, `${where}: ${error}`);
  assert.equal(error.name, "LexfindError", where);
  assert.equal(error.code, code, `${where}: ${error}`);
  assert.equal(error instanceof TypeError, kind === TypeError, `${where}: ${error}, a TypeError or not`);
  assert.equal(error instanceof RangeError, kind === RangeError, `${where}: ${error}, a RangeError or not`);
  assert.match(error.message, /^lexfind: /, where);
}

test("lists open with scores, a separator, a default score and case folded, from bytes and a path", () => {
  for (const [text, options, expected] of OPEN_CASES) {
    const where = `${JSON.stringify(text)}, ${JSON.stringify(options)}`;
    const opens = [["bytes", () => lx.wordList(bytes(text), options)],
      ["a path", () => lx.openWordList(listFile(text), options)]];
    for (const [how, open] of opens) {
      if (expected.code !== undefined) {
        assert.throws(open, (error) => {
          assertError(error, expected.code, null, `${where}, from ${how}`);
          assert.equal(error.line, expected.line, `${where}, from ${how}: the line`);
          if (expected.line !== undefined) assert.match(error.message, new RegExp(`line ${expected.line}: `));
          return true;
        }, `${where}, from ${how}`);
        continue;
      }
      const list = open();
      assert.equal(list.size, expected.words.length, `${where}, from ${how}`);
      assert.equal(list.scored, expected.scores !== null, `${where}, from ${how}: scored`);
      expected.words.forEach((word, line) => {
        assert.equal(list.word(line), word, `${where}, from ${how}: line ${line}`);
        assert.deepEqual(Buffer.from(list.wordBytes(line)), Buffer.from(word), `${where}: line ${line}'s bytes`);
        if (expected.scores !== null) assert.equal(list.score(line), expected.scores[line], `${where}: line ${line}'s score`);
      });
      list.free();
    }
  }
});

test("searches with options find the words and lines worked out by hand", () => {
  for (const [name, pattern, options, words, lines] of SEARCH_CASES) {
    const list = openList(name);
    const search = searchOptions(options);
    const where = `${name}, ${JSON.stringify(pattern)}, ${JSON.stringify(options)}`;
    assert.deepEqual(list.find(pattern, search), words, where);
    assert.deepEqual(list.findBytes(bytes(pattern), search).map((word) => Buffer.from(word).toString()), words, where);
    assert.deepEqual(Array.from(list.findLines(pattern, search)), lines, where);
    assert.equal(list.count(pattern, search), words.length, where);
    assert.deepEqual(lines.map((line) => list.word(line)), words, `${where}: the words of the lines`);
    if (name === "scored") {
      const scored = list.findScored(pattern, search);
      assert.deepEqual(scored.words, words, where);
      assert.ok(scored.scores instanceof Int32Array, where);
      // The scores are the caller's: the searches after do not change them.
      list.findScored("*", { byScore: true });
      assert.deepEqual(Array.from(scored.scores), lines.map((line) => SCORES[line]), `${where}: the scores`);
    }
    // A search without options afterwards is the plain one, whatever the query was set to.
    assert.equal(list.count(pattern), list.find(pattern).length, `${where}, then without options`);
    list.free();
  }
});

test("searches in a row each find what they would alone", () => {
  const list = lx.wordList(bytes(SCORED), { scored: true });
  for (const pass of [1, 2]) {
    for (const [options, words] of SEARCH_SEQUENCE) {
      const where = `pass ${pass}, ${JSON.stringify(options)}`;
      assert.deepEqual(list.find("c%t", searchOptions(options)), words, where);
      assert.equal(list.count("c%t", searchOptions(options)), words.length, where);
    }
  }
});

test("the letters that fit, as a typed array and in the convenient forms", () => {
  for (const [name, pattern, options, rows, total] of LETTERS_CASES) {
    const list = openList(name);
    const where = `${name}, ${JSON.stringify(pattern)}, ${JSON.stringify(options)}`;
    const fit = list.letters(pattern, searchOptions(options));
    assert.ok(fit instanceof lexfind.Letters, where);
    assert.ok(fit.counts instanceof Uint32Array, where);
    assert.equal(fit.positions, rows.length, where);
    assert.equal(fit.counts.length, 26 * rows.length, where);
    assert.deepEqual(rowsOf(fit), rows, where);
    assert.equal(fit.total, total, where);
    const table = fit.toArray();
    rows.forEach((row, p) => {
      const letters = row.split(" ").filter(Boolean).map((entry) => entry[0]).join("");
      assert.equal(fit.at(p), letters, `${where}: at(${p})`);
      assert.deepEqual(Array.from(fit.row(p)), Array.from(fit.counts.subarray(26 * p, 26 * p + 26)), `${where}: row(${p})`);
      assert.deepEqual(table[p], Array.from(fit.row(p)), `${where}: toArray()[${p}]`);
    });
    // A row is a view: what the caller changes there is in counts too.
    if (rows.length !== 0) {
      fit.row(0)[25] = 7;
      assert.equal(fit.counts[25], 7, `${where}: a row is a view`);
    }
    // Plain data: it may be sent to another thread.
    const copy = structuredClone(fit);
    assert.equal(copy.total, total, where);
    list.free();
  }
});

test("patterns a syntax refuses throw their code with the byte offset and the pattern", () => {
  const list = lx.wordList(bytes(SCORED), { scored: true });
  for (const [pattern, extended, call, code, offset] of PATTERN_FAULTS) {
    const options = extended ? { extended } : undefined;
    for (const given of [pattern, bytes(pattern)]) {
      const where = `${call}(${JSON.stringify(pattern)}${typeof given === "string" ? "" : " as bytes"})`;
      assert.throws(() => list[call](given, options), (error) => {
        assertError(error, code, null, where);
        assert.equal(error.offset, offset, `${where}: the offset`);
        assert.equal(error.pattern, given, `${where}: the pattern`);
        assert.match(error.message, new RegExp(`: byte offset ${offset}: `), where);
        return true;
      }, where);
      assert.deepEqual(list.find("c%t"), ["cat", "cat", "cot", "cut"], `${where}: the list works after it`);
    }
  }
  list.free();
});

test("a search given no options object takes none, as Array.map passes an index there", () => {
  const list = lx.wordList(new TextEncoder().encode("cat\ncot\ndog\n"));
  assert.deepEqual(["c%t", "d%g"].map(list.find, list), [["cat", "cot"], ["dog"]]);
  assert.deepEqual(["c%t", "d%g"].map(list.count, list), [2, 1]);
  list.free();
});

test("options and arguments that cannot be taken throw ARGUMENT, NO_SCORES or FREED", () => {
  const scored = lx.wordList(bytes(SCORED), { scored: true });
  const plain = lx.wordList(bytes("cat\ncot\n"));
  const freedLines = lx.lines([1]);
  freedLines.free();
  const others = lexfind.loadLexfindSync().lines();
  const text = bytes("cat;1\n");
  // what is asked, the code, TypeError, RangeError or neither
  const cases = [
    [() => lx.wordList(text, 5), "ARGUMENT", TypeError],
    [() => lx.wordList(text, { score: true }), "ARGUMENT", TypeError],
    [() => lx.openWordList(listFile("cat;1\n"), { foldcase: true }), "ARGUMENT", TypeError],
    [() => lx.wordList(text, { scored: "yes" }), "ARGUMENT", TypeError],
    [() => lx.wordList(text, { scored: true, separator: ";;" }), "ARGUMENT", RangeError],
    [() => lx.wordList(text, { scored: true, separator: "" }), "ARGUMENT", RangeError],
    [() => lx.wordList(text, { scored: true, separator: "\u00e9" }), "ARGUMENT", RangeError],
    [() => lx.wordList(text, { scored: true, separator: 256 }), "ARGUMENT", RangeError],
    [() => lx.wordList(text, { scored: true, separator: 1.5 }), "ARGUMENT", RangeError],
    [() => lx.wordList(text, { scored: true, separator: true }), "ARGUMENT", TypeError],
    [() => lx.wordList(text, { scored: true, defaultScore: 2 ** 31 }), "ARGUMENT", RangeError],
    [() => lx.wordList(text, { scored: true, defaultScore: -(2 ** 31) - 1 }), "ARGUMENT", RangeError],
    [() => lx.wordList(text, { scored: true, defaultScore: 0.5 }), "ARGUMENT", RangeError],
    [() => lx.wordList(text, { scored: true, defaultScore: "1" }), "ARGUMENT", TypeError],
    [() => lx.wordList(text, { defaultScore: 1 }), "ARGUMENT", null],
    [() => lx.wordList(text, { separator: ";" }), "ARGUMENT", null],
    [() => scored.find("c%t", { limits: 3 }), "ARGUMENT", TypeError],
    [() => scored.count("c%t", { limit: -1 }), "ARGUMENT", RangeError],
    [() => scored.find("c%t", { limit: 1.5 }), "ARGUMENT", RangeError],
    [() => scored.find("c%t", { limit: NaN }), "ARGUMENT", RangeError],
    [() => scored.find("c%t", { limit: "1" }), "ARGUMENT", TypeError],
    [() => scored.find("c%t", { minScore: 2 ** 31 }), "ARGUMENT", RangeError],
    [() => scored.findLines("c%t", { extended: 1 }), "ARGUMENT", TypeError],
    [() => scored.find("c%t", { byScore: "yes" }), "ARGUMENT", TypeError],
    [() => scored.find("c%t", { exclude: [1] }), "ARGUMENT", TypeError],
    [() => scored.letters("c%t", { exclude: new Set([1]) }), "ARGUMENT", TypeError],
    [() => scored.find("c%t", { exclude: others }), "ARGUMENT", TypeError],
    [() => scored.find("c%t", { exclude: freedLines }), "FREED", null],
    [() => plain.find("c%t", { byScore: true }), "NO_SCORES", null],
    [() => plain.count("c%t", { minScore: 1 }), "NO_SCORES", null],
    [() => plain.letters("c%t", { minScore: 1 }), "NO_SCORES", null],
    [() => plain.findScored("c%t"), "NO_SCORES", null],
    [() => plain.score(0), "NO_SCORES", null],
    [() => scored.score(7), "ARGUMENT", RangeError],
    [() => scored.score(-1), "ARGUMENT", RangeError],
    [() => scored.word(7), "ARGUMENT", RangeError],
    [() => scored.wordBytes(2 ** 32), "ARGUMENT", RangeError],
    [() => scored.word("1"), "ARGUMENT", TypeError],
    [() => scored.letters("c%t").row(3), "ARGUMENT", RangeError],
    [() => scored.letters("c%t").at(-1), "ARGUMENT", RangeError],
    [() => lx.lines(5), "ARGUMENT", TypeError],
    [() => lx.lines([1, -1]), "ARGUMENT", RangeError],
    [() => lx.lines().add(2 ** 32), "ARGUMENT", RangeError],
    [() => lx.lines().add(1.5), "ARGUMENT", RangeError],
    [() => lx.lines().add("1"), "ARGUMENT", TypeError],
    [() => freedLines.add(1), "FREED", null],
    [() => freedLines.size, "FREED", null],
    [() => structuredClone(lx.lines()), "CLONE", null],
  ];
  for (const [ask, code, kind] of cases) {
    assert.throws(ask, (error) => {
      assertError(error, code, kind, `${ask}`);
      return true;
    }, `${ask}`);
    assert.deepEqual(scored.find("c%t", { limit: 1 }), ["cat"], `${ask}: the list works after it`);
  }
  assert.deepEqual(lx.lines([2 ** 32 - 1, 0]).size, 2, "the largest line");
});

test("a set of lines is the caller's: changed between searches, shared by lists, freed", () => {
  const one = lx.wordList(bytes(SCORED), { scored: true });
  const two = lx.wordList(bytes("cot\ncat\ncut\n"));
  const used = lx.lines([0, 6]);
  // what is done to the set, then what it holds and what c%t finds on each list
  const steps = [
    ["made", () => undefined, [0, 6], ["cot", "cut"], ["cat", "cut"]],
    ["0 added again", () => assert.equal(used.add(0), used), [0, 6], ["cot", "cut"], ["cat", "cut"]],
    ["6 deleted", () => assert.equal(used.delete(6), true), [0], ["cat", "cot", "cut"], ["cat", "cut"]],
    ["6 deleted again", () => assert.equal(used.delete(6), false), [0], ["cat", "cot", "cut"], ["cat", "cut"]],
    ["7 and 1 added", () => used.add(7).add(1), [0, 7, 1], ["cat", "cut"], ["cut"]],
    ["a line not held deleted", () => assert.equal(used.delete(1.5), false), [0, 7, 1], ["cat", "cut"], ["cut"]],
    ["cleared", () => used.clear(), [], ["cat", "cat", "cot", "cut"], ["cat", "cot", "cut"]],
    ["2 added", () => used.add(2), [2], ["cat", "cat", "cot"], ["cat", "cot"]],
  ];
  for (const [what, change, held, onOne, onTwo] of steps) {
    change();
    assert.deepEqual([...used], held, `${what}: the lines`);
    assert.deepEqual([...used.values()], held, `${what}: values()`);
    assert.equal(used.size, held.length, `${what}: size`);
    for (const line of [0, 1, 2, 6, 7]) assert.equal(used.has(line), held.includes(line), `${what}: has(${line})`);
    assert.deepEqual(one.find("c%t", { exclude: used }), onOne, `${what}: the scored list`);
    assert.deepEqual(two.find("c%t", { exclude: used }), onTwo, `${what}: the other list`);
    assert.equal(two.count("c%t", { exclude: used }), onTwo.length, `${what}: count`);
  }
  // Freed while the query names it: searches without it, and with a set made after, find theirs.
  used.free();
  used.free();
  assert.deepEqual(one.find("c%t", { limit: 9 }), ["cat", "cat", "cot", "cut"], "after the set was freed");
  const again = lx.lines([1]);
  assert.deepEqual(one.find("c%t", { exclude: again }), ["cat", "cat", "cut"], "a new set");
  assert.deepEqual(one.findLines("c%t", { exclude: lx.lines(one.findLines("c%t", { limit: 2 })) }),
    new Uint32Array([1, 2]), "a set made from findLines");
  one.free();
  // A set outlives the lists it served.
  assert.equal(again.size, 1);
  again.dispose();
  assert.throws(() => again.has(1), { code: "FREED" });
});

// Garbage collection, called by hand (node --expose-gc), frees a set of lines dropped without
// free(): 400,000 lines a set (1.6 MB in the module), and twelve such sets never freed would take
// more memory than three at once.
test("a set of lines dropped without free() is freed when it is collected",
  { skip: typeof gc !== "function" && "needs node --expose-gc" }, async () => {
    const module = lexfind.loadLexfindSync();
    const list = module.wordList(bytes("cat\n"));
    const many = Array.from({ length: 400000 }, (_, i) => 3 * i);
    const memory = () => module.exports.memory.buffer.byteLength;
    const three = [module.lines(many), module.lines(many), module.lines(many)];
    const threeSets = memory();
    for (const lines of three) lines.free();
    for (let round = 0; round < 12; ++round) {
      list.count("cat", { exclude: module.lines(many) });
      gc();
      await new Promise((resolve) => setImmediate(resolve));
    }
    assert.ok(memory() <= threeSets, `${memory()} bytes after 12 sets dropped, ${threeSets} for three`);
    assert.deepEqual(list.find("cat"), ["cat"]);
  });

test("queries on wamerican and a scored list made of it answer what the command-line host does", () => {
  const scoredFile = listFile(scoredList(fs.readFileSync(HOST_LISTS.wamerican, "latin1")));
  const files = { wamerican: HOST_LISTS.wamerican, scored: scoredFile };
  // Without a default score the scored list refuses its 50th line, as the host does.
  assert.throws(() => lx.openWordList(scoredFile, { scored: true }), { code: "SCORE", line: 50 });
  for (const [name, open, openArgs, pattern, options, searchArgs, excluded] of QUERIES) {
    const where = `${name}, ${JSON.stringify(open)}, ${JSON.stringify(pattern)}, ${JSON.stringify(options)}`;
    const excludeFile = excluded ? listFile(`${excluded.join("\n")}\n`) : null;
    const expected = hostAnswers(files[name], openArgs, pattern, searchArgs, excludeFile);
    const list = lx.openWordList(files[name], open);
    const search = excluded ? { ...options, exclude: lx.lines(linesOf(list, excluded)) } : options;
    assert.deepEqual(list.findBytes(pattern, search).map((word) => Buffer.from(word)), expected.words, where);
    assert.deepEqual(list.find(pattern, search), expected.words.map((word) => word.toString("utf8")), where);
    assert.equal(list.count(pattern, search), expected.count, where);
    assert.ok(expected.words.length > 0, `${where}: the host found nothing, which tests little`);
    if (expected.scores !== null) {
      assert.deepEqual(Array.from(list.findScored(pattern, search).scores), expected.scores, `${where}: scores`);
    }
    if (expected.letters !== null) assert.equal(lettersText(list.letters(pattern, search)), expected.letters, `${where}: letters`);
    list.free();
  }
});
