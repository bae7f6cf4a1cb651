// browser-entry.mjs: what scripts/test-wasm bundles for the browser test, as a web game's own
// bundle would take the package: its named exports and its default one.
export * from "lexfind";
export { default } from "lexfind";
