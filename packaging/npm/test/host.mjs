// host.mjs: a Node.js program on the package, as a user writes one; the same output as the
// command-line host's. scripts/test-wasm runs it installed, and bundled by esbuild for Node as an
// ES module and as CommonJS, alone in a folder with lexfind.wasm.
//   node host.mjs WORDS PATTERN...
// The default export and a named one, so that the bundles resolve both.
import lexfind, { LexfindError } from "lexfind";

async function main([words, ...patterns]) {
  const lx = await lexfind.loadLexfind();
  let list;
  try {
    list = lx.openWordList(words);
  } catch (error) {
    if (!(error instanceof LexfindError)) throw error;
    console.error(error.message);
    return 1;
  }
  const lines = [];
  for (const pattern of patterns) {
    for (const word of list.findBytes(pattern)) lines.push(word, Buffer.from("\n"));
  }
  process.stdout.write(Buffer.concat(lines));
  list.free();
  return 0;
}

main(process.argv.slice(2)).then((status) => {
  process.exitCode = status;
});
