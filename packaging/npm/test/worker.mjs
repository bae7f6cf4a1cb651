// worker.mjs: a worker thread of package.test.mjs, with the package taken by import or by
// require as workerData's `kind` says, and its word list as `how` says:
//   path    an instance of its own, the list opened from `file`
//   bytes   an instance of the compiled `module` sent to it, the list from the `bytes` sent to it
//   class   the Lexfind class: each pattern found before this thread loads a list, and after it
//           loads `file`
// It sends back the words of each pattern.
import { createRequire } from "node:module";
import { parentPort, workerData } from "node:worker_threads";

const { how, kind, file, patterns, module, bytes } = workerData;
const lexfind = kind === "import" ? await import("lexfind") : createRequire(import.meta.url)("lexfind");
if (how === "class") {
  const lx = new lexfind.Lexfind();
  const before = patterns.map((pattern) => lx.find(pattern));
  const loaded = lx.load(file);
  parentPort.postMessage({ before, loaded, after: patterns.map((pattern) => lx.find(pattern)) });
} else {
  const lx = await lexfind.loadLexfind(how === "bytes" ? { wasm: module } : undefined);
  const list = how === "bytes" ? lx.wordList(bytes) : lx.openWordList(file);
  parentPort.postMessage(patterns.map((pattern) => list.find(pattern)));
  list.free();
}
