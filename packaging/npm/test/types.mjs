// types.mjs: the package's types, checked by tsc --strict in the settings a project may have:
// the compiler's libraries (es2022 alone, with Symbol.dispose, esnext, a page's, Node's types)
// and its module resolution (Node's, or a bundler's), each over the files that use what that
// setting declares (types*.mts, types.cts). Writes a tsconfig for each into this folder, runs the
// installed tsc on it, and prints the settings that passed; exits 1 if any failed.
//   node types.mjs
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const tsc = path.join(here, "node_modules", ".bin", "tsc");

const NODE = { module: "node16", moduleResolution: "node16" };
const BUNDLER = { module: "esnext", moduleResolution: "bundler" };
// name, libraries, packages of types, module resolution, files
const SETTINGS = [
  ["lib es2022 alone", ["es2022"], [], NODE, ["types.mts", "types.cts"]],
  ["with Symbol.dispose", ["es2022", "esnext.disposable"], [], NODE,
    ["types.mts", "types.cts", "types-using.mts"]],
  ["lib esnext", ["esnext"], [], NODE, ["types.mts", "types.cts", "types-using.mts"]],
  ["a page's (dom)", ["es2022", "dom", "esnext.disposable"], [], NODE,
    ["types.mts", "types.cts", "types-using.mts", "types-host.mts", "types-dom.mts"]],
  ["Node's types", ["es2022"], ["node"], NODE, ["types.mts", "types.cts", "types-host.mts"]],
  ["a bundler's resolution", ["es2022", "dom"], [], BUNDLER,
    ["types.mts", "types-host.mts", "types-dom.mts"]],
];

const failed = [];
for (const [name, lib, types, resolution, files] of SETTINGS) {
  const config = path.join(here, `tsconfig.${name.replace(/\W+/g, "-").replace(/-$/, "")}.json`);
  fs.writeFileSync(config, JSON.stringify({
    compilerOptions: { strict: true, noEmit: true, target: "es2022", ...resolution, lib, types },
    files,
  }, null, 2));
  const run = spawnSync(tsc, ["-p", config], { encoding: "utf8" });
  if (run.status !== 0) failed.push(`${name} (${path.basename(config)}):\n${run.stdout}${run.stderr}`);
}
if (failed.length > 0) {
  console.error(`FAIL: tsc --strict, ${failed.length} of ${SETTINGS.length} settings:\n${failed.join("\n")}`);
  process.exit(1);
}
const version = spawnSync(tsc, ["--version"], { encoding: "utf8" }).stdout.trim().replace("Version ", "");
console.log(`   types: tsc ${version} --strict, ES module and CommonJS: ${SETTINGS.map(([name]) => name).join(", ")}`);
