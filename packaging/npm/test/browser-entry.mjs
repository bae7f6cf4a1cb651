// browser-entry.mjs: what scripts/test-wasm bundles for the browser test, as a web game's own
// bundle would take the package.
export * from "lexfind";
