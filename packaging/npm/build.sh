# packaging/npm/build.sh: the npm package, into dist/.
# Sourced by packaging/build, which sets ROOT, version, stage (a scratch folder), zip (the unpacked
# zip), quietly and manylinux_tag.

mkdir "$stage/npm"
cp "$ROOT/packaging/npm/package.json" "$ROOT/packaging/npm/README.md" "$zip/LICENSE" "$stage/npm/"
cp "$ROOT/examples/javascript/lexfind.js" "$stage/npm/index.js"
for library in linux-x64/liblexfind.so linux-x86/liblexfind.so windows-x64/lexfind.dll \
  windows-x86/lexfind.dll; do
  mkdir -p "$stage/npm/$(dirname "$library")"
  cp "$zip/$library" "$stage/npm/$library"
done
(cd "$stage/npm" && quietly npm pkg set "version=$version" &&
  quietly npm pack --pack-destination "$ROOT/dist")

