// index.cjs: lexfind for Node.js and the desktop shells built on it (Electron), as require()
// gives it (lexfind-node.mjs says what Node adds). lexfind.wasm is beside this file, or beside
// the bundle this file was bundled into.
//
//   node index.cjs WORDS PATTERN...      prints each pattern's words, one a line
"use strict";
const path = require("path");
const { nodeFace } = require("./lexfind-node.cjs");

const here = typeof __dirname === "string" ? __dirname : process.cwd();
const lexfind = nodeFace(path.join(here, "lexfind.wasm"));
module.exports = lexfind;

if (require.main === module) process.exitCode = lexfind.main(process.argv.slice(2));
