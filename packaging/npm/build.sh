# packaging/npm/build.sh: the npm package, into dist/: scripts/build-wasm makes it (the
# WebAssembly build, and packaging/npm/ around lexfind.wasm), then it takes the zip's LICENSE and
# npm pack packs it. No native library: the package runs wherever WebAssembly does.
# Sourced by packaging/build, which sets ROOT, version, stage (a scratch folder), zip (the unpacked
# zip), quietly and manylinux_tag.

npm_package=$("$ROOT/scripts/build-wasm")
cp "$zip/LICENSE" "$npm_package/LICENSE"
(cd "$npm_package" && quietly npm pkg set "version=$version" &&
  quietly npm pack --pack-destination "$ROOT/dist")
