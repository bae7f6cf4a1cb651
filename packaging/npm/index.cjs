#!/usr/bin/env node
// index.cjs: lexfind for Node.js and the desktop shells built on it (Electron), as require()
// gives it (lexfind-node.mjs says what Node adds). lexfind.wasm is beside this file, or beside
// the bundle this file was bundled into.
//
// Run as a program it is the package's bin, the command line of docs/command-line.md:
//   npx lexfind [OPTION...] WORDS [PATTERN...]     each pattern's words, one a line
//   node index.cjs WORDS PATTERN...                the same
"use strict";
const path = require("path");
const { nodeFace } = require("./lexfind-node.cjs");

const here = typeof __dirname === "string" ? __dirname : process.cwd();
const lexfind = nodeFace(path.join(here, "lexfind.wasm"));
module.exports = lexfind;

if (require.main === module) {
  // A reader that stops early (| head) closes the pipe: the rest goes nowhere, quietly, as a
  // native program ends on SIGPIPE.
  process.stdout.on("error", (error) => {
    if (error && error.code === "EPIPE") process.exit(process.exitCode || 0);
    throw error;
  });
  process.exitCode = lexfind.main(process.argv.slice(2));
}
