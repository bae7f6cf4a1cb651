// node.mjs: lexfind for Node.js as `import` gives it: the same objects as require("lexfind")
// (index.cjs), so a program that takes it both ways has one Lexfind list, not two.
import lexfind from "./index.cjs";

export const {
  Lexfind, LexfindError, LexfindModule, WordList, loadLexfind, loadLexfindSync, main,
} = lexfind;
