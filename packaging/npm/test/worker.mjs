// worker.mjs: a worker thread of package.test.mjs: its own instance and its own word list, taken
// by import or by require as workerData says, and the words of each pattern sent back.
import { createRequire } from "node:module";
import { parentPort, workerData } from "node:worker_threads";

const { file, patterns, kind } = workerData;
const lexfind = kind === "import" ? await import("lexfind") : createRequire(import.meta.url)("lexfind");
const lx = await lexfind.loadLexfind();
const list = lx.openWordList(file);
parentPort.postMessage(patterns.map((pattern) => list.find(pattern)));
list.free();
