// browser-worker.mjs: a module worker of the browser test. The page's import map does not reach
// a worker, so it imports the package by its path, as the package's README shows (browser.mjs
// serves the bundle's path here instead for the bundled run). Each message asks for one thing,
// and gets one answer:
//   { how: "fetch", list, patterns }           an instance of its own, from lexfind.wasm beside
//                                              the module, the list fetched from its URL
//   { how: "bytes", module, bytes, patterns }  an instance of the compiled module sent, the list
//                                              from the bytes sent: the way to share a list
//   { how: "count" }                           how many messages reached it, this one included
// The first two answer with the words of each pattern, and whether the default export holds the
// named ones.
import lexfind, { LexfindError, loadLexfind } from "/node_modules/lexfind/index.mjs";

let messages = 0;
self.onmessage = async ({ data }) => {
  ++messages;
  try {
    if (data.how === "count") {
      self.postMessage({ count: messages });
      return;
    }
    const lx = await loadLexfind(data.how === "bytes" ? { wasm: data.module } : undefined);
    const bytes = data.how === "bytes" ? data.bytes : await (await fetch(data.list)).arrayBuffer();
    const list = lx.wordList(bytes);
    self.postMessage({
      answers: data.patterns.map((pattern) => list.find(pattern)),
      defaultExport: lexfind.loadLexfind === loadLexfind && lexfind.LexfindError === LexfindError,
    });
    list.free();
  } catch (error) {
    self.postMessage({ error: String(error && error.stack ? error.stack : error) });
  }
};
