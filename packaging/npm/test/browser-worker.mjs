// browser-worker.mjs: a module worker of the browser test: the package (or its bundle) imported
// in the worker, its own instance, its own list fetched, and the words of each pattern sent back.
self.onmessage = async ({ data: { entry, list, patterns } }) => {
  try {
    const { loadLexfind } = await import(entry);
    const lexfind = await loadLexfind();
    const words = lexfind.wordList(await (await fetch(list)).arrayBuffer());
    self.postMessage({ answers: patterns.map((pattern) => words.find(pattern)) });
    words.free();
  } catch (error) {
    self.postMessage({ error: String(error && error.stack ? error.stack : error) });
  }
};
