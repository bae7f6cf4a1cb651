# packaging/npm/test.sh: the npm package's contents, and the tarball installed into a fresh
# project, run against the command-line host: through main, through its bin and through npx.
# scripts/test-wasm tests the package further (Node's test runner, bundlers, a browser, types).
# Sourced by scripts/test-packages, which sets ROOT, version, dist, zip (the unpacked zip), work (a
# scratch folder), words, and the helpers fail, member, same_file, says, check and npm_install.

tgz=$dist/lexfind-$version.tgz
same_file "$tgz" package/LICENSE LICENSE
says "$tgz" package/package.json '"license": "MIT"'
member "$tgz" package/lexfind.wasm | cmp -s - "$ROOT/build/wasm/lexfind.wasm" ||
  fail "$(basename "$tgz"): lexfind.wasm is not the WebAssembly build's"
if tar tzf "$tgz" | grep -v -E '\.(cjs|mjs|ts|wasm|json|md)$|/LICENSE$'; then
  fail "$(basename "$tgz"): files other than the package's JavaScript, types and lexfind.wasm"
fi
member "$tgz" package/package.json | node -e '
  const manifest = JSON.parse(require("fs").readFileSync(0, "utf8"));
  for (const key of ["scripts", "dependencies", "os", "cpu", "gypfile"]) {
    if (key in manifest) throw new Error(`package.json has ${key}`);
  }' || fail "$(basename "$tgz"): package.json asks for native code, a dependency or an install script"

# The tarball into a fresh project: nothing else comes from the registry.
mkdir "$work/npm"
echo '{ "private": true }' >"$work/npm/package.json"
(cd "$work/npm" && npm_install "$tgz")
cp "$ROOT/examples/javascript/test_lexfind.js" "$work/npm/"
echo 'process.exitCode = require("lexfind").main(process.argv.slice(2));' >"$work/npm/host.js"
check "npm (node $(node --version))" node "$work/npm/host.js"
# The package's bin, as npm linked it and as npx finds it in the project.
check "npm, its bin" "$work/npm/node_modules/.bin/lexfind"
(cd "$work/npm" && check "npm, npx lexfind" npx lexfind)
[ "$(cd "$work/npm" && npx lexfind --version)" = "lexfind $version" ] ||
  fail "npx lexfind --version does not say lexfind $version"
(cd "$work/npm" && node --test test_lexfind.js >"$work/unittest.log" 2>&1) ||
  { cat "$work/unittest.log"; fail "test_lexfind.js against the npm package"; }
