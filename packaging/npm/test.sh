# packaging/npm/test.sh: the npm package's contents, and the tarball installed into a fresh
# project, run against the command-line host.
# Sourced by scripts/test-packages, which sets ROOT, version, dist, zip (the unpacked zip), work (a
# scratch folder), words, and the helpers fail, member, same_file, says, check and npm_install.

tgz=$dist/lexfind-$version.tgz
for library in linux-x64/liblexfind.so linux-x86/liblexfind.so windows-x64/lexfind.dll \
  windows-x86/lexfind.dll; do
  same_file "$tgz" "package/$library" "$library"
done
same_file "$tgz" package/LICENSE LICENSE
says "$tgz" package/package.json '"license": "MIT"'

# The tarball into a fresh project; koffi from the registry, through npm's cache.
mkdir "$work/npm"
echo '{ "private": true }' >"$work/npm/package.json"
(cd "$work/npm" && npm_install "$tgz")
cp "$ROOT/examples/javascript/test_lexfind.js" "$work/npm/"
echo 'process.exitCode = require("lexfind").main(process.argv.slice(2));' >"$work/npm/host.js"
check "npm (node $(node --version))" node "$work/npm/host.js"
(cd "$work/npm" && node --test test_lexfind.js >"$work/unittest.log" 2>&1) ||
  { cat "$work/unittest.log"; fail "test_lexfind.js against the npm package"; }

