#!/bin/sh
# The command-line host: results in order, counts, patterns from standard input, a missing file,
# the version the header gives (second argument, include/lexfind.h); given a stand-in library whose
# lx_find fails (third argument), a search that fails.
set -eu
cli="$1"
header="$2"
failing_library="${3:-}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'cat\nscat\nat\ncart\n' > "$dir/words.txt"

fail() { echo "FAIL: $*"; exit 1; }

out=$("$cli" --words "$dir/words.txt" '*at' 2>/dev/null)
[ "$out" = "$(printf 'cat\nscat\nat')" ] || fail "*at gave: $out"

out=$("$cli" --words "$dir/words.txt" --count 'ca*' '%' 2>/dev/null)
[ "$out" = "$(printf 'ca*\t2\n%%\t0')" ] || fail "--count gave: $out"

out=$(printf 'at\nc%%t\n' | "$cli" --words "$dir/words.txt" 2>/dev/null)
[ "$out" = "$(printf 'at\ncat')" ] || fail "standard input gave: $out"

if "$cli" --words "$dir/missing.txt" cat >/dev/null 2>"$dir/err"; then fail "missing file exited 0"; fi
grep -q "missing.txt" "$dir/err" || fail "message does not name the file: $(cat "$dir/err")"

version=$(sed -n 's/^#define LEXFIND_VERSION_STRING "\(.*\)"$/\1/p' "$header")
[ -n "$version" ] || fail "$header gives no LEXFIND_VERSION_STRING"
out=$("$cli" --version)
[ "$out" = "lexfind $version" ] || fail "--version gave: $out (the header says $version)"

out=$("$cli" 'kitte%' 2>/dev/null)  # the sample list
[ "$out" = "kitten" ] || fail "sample list gave: $out"

# lx_find answering 0.0 leaves the previous pattern's results in the library: they are not
# printed as this pattern's, the failure is told, and the exit status is 1.
if [ -n "$failing_library" ]; then
  mkdir "$dir/failing"
  cp "$cli" "$dir/failing/lexfind"
  cp "$failing_library" "$dir/failing/liblexfind.so"
  if "$dir/failing/lexfind" --words "$dir/words.txt" ok fail >"$dir/out" 2>"$dir/err"; then
    fail "a failed search exited 0"
  fi
  [ "$(cat "$dir/out")" = "stale" ] || fail "a failed search printed: $(cat "$dir/out")"
  grep -q "fail: the search failed" "$dir/err" || fail "no word of the failure: $(cat "$dir/err")"
fi
echo ok
