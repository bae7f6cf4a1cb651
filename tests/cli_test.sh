#!/bin/sh
# The command-line host: results in order, counts, patterns from standard input, a missing file.
set -eu
cli="$1"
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

out=$("$cli" 'kitte%' 2>/dev/null)  # the sample list
[ "$out" = "kitten" ] || fail "sample list gave: $out"
echo ok
