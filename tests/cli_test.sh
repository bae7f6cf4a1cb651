#!/bin/sh
# The command-line host against docs/command-line.md:
#   cli_test.sh CLI HEADER [FAILING_LIBRARY]
# CLI is the host (or a script that runs it under an emulator), HEADER include/lexfind.h (the
# version --version must print), FAILING_LIBRARY a stand-in liblexfind.so whose lx_find fails.
#
# Each row below gives the arguments, the standard input, the whole standard output expected, the
# exit status and a fragment standard error must hold ("" when it must be empty). The outputs
# were worked out by hand from the rules of include/lexfind_api.h on the small lists of
# tests/cli_fixtures/, not taken from the host:
#
#   plain.txt         cat, scat, at, cart
#   scored.txt        cat;50 cot;70 cut;-5 act;+20 scat;10 coat;70 dog;30, every line scored
#   scored-bad.txt    1 cat;50  2 cat  3 cot;  4 cut;x  5 rock;n;roll  6 act;-7  7 tag;2147483648
#                     8 gat;-2147483648: lines 2, 3, 4, 5 and 7 have no score (7's does not fit in
#                     32 bits), and each is a word of its own, whole
#   scored-tab.txt    cat<TAB>3, cot<TAB>9, cut;4 (no score with a tab)
#   scored-space.txt  "rock n roll 7" (the word "rock n roll": the last separator counts), "at 1"
#   capitals.txt      Cat, cat, COT, Dog, a-Cut
#   exclude.txt       cot, dog, scat;10, cat
set -eu
cli="$1"
header="$2"
failing_library="${3:-}"
fixtures=$(cd "$(dirname "$0")/cli_fixtures" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

failures=0
rows=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# row_in INPUT STATUS STDOUT STDERR ARG...: runs the host with ARG... and INPUT on standard input
# (printf %b: \n, \t; "" for none). STDOUT is the whole standard output (printf %b), STDERR a
# fragment of standard error, or "" for an empty one.
row_in() {
  input=$1 status=$2 stdout=$3 stderr=$4
  shift 4
  rows=$((rows + 1))
  printf '%b' "$stdout" >"$dir/expected"
  set +e
  printf '%b' "$input" | "$cli" "$@" >"$dir/out" 2>"$dir/err"
  found=$?
  set -e
  what="lexfind $*"
  [ "$found" = "$status" ] || fail "$what: exit status $found, not $status ($(cat "$dir/err"))"
  cmp -s "$dir/expected" "$dir/out" ||
    fail "$what: standard output differs (< expected, > found):
$(diff "$dir/expected" "$dir/out" | head -20)"
  if [ -z "$stderr" ]; then
    [ ! -s "$dir/err" ] || fail "$what: standard error is not empty: $(cat "$dir/err")"
  else
    grep -qF -e "$stderr" "$dir/err" || fail "$what: standard error lacks \"$stderr\": $(cat "$dir/err")"
  fi
}
# row STATUS STDOUT STDERR ARG...: row_in with nothing on standard input.
row() { row_in "" "$@"; }

p=$fixtures/plain.txt
s=$fixtures/scored.txt
bad=$fixtures/scored-bad.txt
tab=$fixtures/scored-tab.txt
space=$fixtures/scored-space.txt
caps=$fixtures/capitals.txt
ex=$fixtures/exclude.txt
printf 'cot\r\n' >"$dir/crlf.txt"    # the CR is dropped: the line is cot
printf 'cot' >"$dir/no-newline.txt"  # no LF: no line at all, as in a word list
mkdir "$dir/folder"

# ---- Today's invocations: the four exports, the output as it was ----
row 0 'cat\nscat\nat\n' '' --words "$p" '*at'
row 0 'ca*\t2\n%\t0\n' '' --words "$p" --count 'ca*' '%'
row_in 'at\nc%t\n' 0 'at\ncat\n' '' --words "$p"
row_in 'at\nc%t' 0 'at\ncat\n' '' --words "$p"  # the bytes after the last LF are a pattern too
row 0 'cat;50\ncot;70\ncut;-5\n' '' --words "$s" 'c%t'  # not --scored: lines are words, whole
row 0 'cat\n' '' --words "$caps" 'c%t'                  # not --fold-case: only cat has c, a, t
# The list as the first argument that is not an option (the Python and Node.js hosts' form).
row 0 'cat\nscat\nat\n' '' "$p" '*at'
row 0 'ca*\t2\n' '' --count "$p" 'ca*'
row_in 'c%t\n' 0 'cat\n' '' "$p"
# --words given twice: the last counts; then every free argument is a pattern.
row 0 'cat\n' '' --words "$dir/none.txt" --words "$p" 'c%t'
# Only an argument that begins with -- is an option; after -- none is.
row 0 'at\n' '' --words "$p" -at
row 0 'at\n' '' --words "$p" -- --at
row 0 'at\n' '' -- "$p" --at
# --time: the load and each search on standard error, standard output as without it.
row 0 'cat\nscat\nat\n' "lexfind: loaded $p in " --time --words "$p" '*at'
row 0 'cat\nscat\nat\n' 'lexfind: *at: 3 results in ' --time --words "$p" '*at'
row 0 'cat\ncart\n' 'lexfind: c*t: 2 results in ' --time --extended "$p" 'c*t'

# ---- A list that cannot be read: the handle-based library's reason, through either path ----
row 1 '' "lexfind: cannot read the word list $dir/none.txt: no such file" --words "$dir/none.txt" cat
row 1 '' "lexfind: cannot read the word list $dir/folder: is a directory" "$dir/folder" cat
row 1 '' 'lexfind: cannot read the word list /proc/self/status: not read in full' \
  /proc/self/status cat
row 1 '' "lexfind: cannot read the word list $dir/none.txt: no such file" --extended "$dir/none.txt" cat
row 1 '' "lexfind: cannot read the word list $dir/folder: is a directory" --scored "$dir/folder" cat
row 1 '' "lexfind: cannot read the word list $bad: line 2: " --scored "$bad" cat
row 1 '' "lexfind: cannot read the word list $tab: line 3: " --scored --separator tab "$tab" cat
row 1 '' "lexfind: cannot read the word list $tab: line 1: " --scored "$tab" cat
row 1 '' "lexfind: cannot read the word list $p: line 1: " --scored "$p" cat

# ---- Scored lists ----
row 0 'cat\ncot\ncut\n' '' --scored "$s" 'c%t'
row 0 'cat\t50\ncot\t70\ncut\t-5\n' '' --scored --scores "$s" 'c%t'
row 0 'cot\t70\ncat\t50\ncut\t-5\n' '' --scored --scores --by-score "$s" 'c%t'
row 0 'cat\ncot\n' '' --scored --min-score 50 "$s" 'c%t'  # 50 is not below 50
row 0 'cot\t70\n' '' --scored --min-score 51 --scores "$s" 'c%t'
row 0 'cat\n' '' --scored --limit 1 "$s" 'c%t'
row 0 '' '' --scored --limit 0 "$s" 'c%t'
row 0 'c%t\t2\n*\t6\n' '' --scored --count --min-score 0 --extended "$s" 'c%t' '*'
# c*t: cat, cot, cut, coat; by score cot and coat (70, ties in the pattern's order), cat, cut.
row 0 'cat\ncot\ncut\ncoat\n' '' --scored --extended "$s" 'c*t'
row 0 'cot\t70\ncoat\t70\ncat\t50\ncut\t-5\n' '' --scored --extended --by-score --scores "$s" 'c*t'
row 0 'cot\t70\ncoat\t70\n' '' --scored --extended --by-score --limit 2 --scores "$s" 'c*t'
# The lines without a score, given one: by the number of letters, then by the letters, then by line.
row 0 'act\t-7\ncat\t50\ncat\t5\ncot;\t5\ngat\t-2147483648\ntag;2147483648\t5\ncut;x\t5\nrock;n;roll\t5\n' '' \
  --scored --default-score 5 --scores --extended "$bad" '*'
row 0 'cat\t50\ncat\t5\ncot;\t5\ntag;2147483648\t5\ncut;x\t5\nrock;n;roll\t5\nact\t-7\ngat\t-2147483648\n' '' \
  --scored --default-score 5 --scores --extended --by-score "$bad" '*'
row 0 'cat\n' '' --scored --default-score -1 --min-score 0 --extended "$bad" '*'
row 0 '*\t8\n' '' --scored --default-score 0 --min-score -2147483648 --count --extended "$bad" '*'
row 0 '*\t7\n' '' --scored --default-score 0 --min-score -2147483647 --count --extended "$bad" '*'
row 0 'cot\t9\ncat\t3\ncut;4\t0\n' '' \
  --scored --separator tab --default-score 0 --scores --by-score "$tab" 'c%t'
row 0 'at\t1\nrock n roll\t7\n' '' --scored --separator space --scores --extended "$space" '*'
row 0 'at\t1\nrock n roll\t7\n' '' --scored --separator=' ' --scores --extended "$space" '*'

# ---- Case ----
row 0 'Cat\ncat\nCOT\n' '' --fold-case "$caps" 'c%t'
row 0 'Cat\ncat\nCOT\n' '' --fold-case "$caps" 'C%T'
row 0 'Cat\ncat\nCOT\na-Cut\n' '' --fold-case --extended "$caps" '*t'

# ---- The richer syntax ----
row 0 'at\ncat\nscat\n' '' --extended "$p" '*at'
row 0 'cart\n' '' --extended "$p" 'c%%t'
row 0 'cat\ncat\n' '' --extended "$p" '?at' '.at'
row 0 'cat\n' '' --extended "$p" '[bc]at'
row 0 'scat\nscat\n' '' --extended "$p" '[^c]%%%' '[!c]%%%'
row 0 'at\ncat\n' '' --extended "$p" '@t' '#at'
row 0 'at\ncat\ncart\n' '' --extended "$p" '[a-c]*'
row 0 'at\n' '' --extended --limit=1 "$p" '*at'
row 0 '*at\t3\nc*\t2\n' '' --extended --count "$p" '*at' 'c*'
row_in 'c%t\nca*\n' 0 'cat\ncat\ncart\n' '' --extended "$p"
# The basic syntax through the handle-based library: what the four exports list.
row 0 'cat\nscat\nat\n' '' --limit 100 "$p" '*at'
row 0 'cat\nscat\n' '' --limit 2 "$p" '*at'
row 0 '*at\t1\n' '' --limit 1 --count "$p" '*at'

# ---- Patterns refused: the byte offset (from 0), nothing printed for them, status 1 ----
row 1 '' 'lexfind: c[at: byte offset 1: ' --extended "$p" 'c[at'
row 1 '' 'lexfind: c1t: byte offset 1: ' --extended "$p" 'c1t'
row 1 '' 'lexfind: c[e-a]t: byte offset ' --extended "$p" 'c[e-a]t'
row 1 '' 'lexfind: [^a-z]: byte offset ' --extended "$p" '[^a-z]'
row 1 '' 'lexfind: c[at: byte offset 1: ' --extended --count "$p" 'c[at'
row 1 'cat\n' 'lexfind: c[at: byte offset 1: ' --extended "$p" 'c[at' 'c%t'  # the others go on
row 1 '' 'lexfind: ca*: byte offset 2: ' --letters "$p" 'ca*'
row 1 '' 'lexfind: *at: byte offset 0: ' --letters "$p" '*at'
row 1 '' 'lexfind: c*t: byte offset 1: ' --letters --extended "$p" 'c*t'

# ---- The letters that fit ----
row 0 '1: c=3\n2: a=1 o=1 u=1\n3: t=3\ntotal: 3\n' '' --scored --letters "$s" 'c%t'
row 0 '1: c=2\n2: a=1 o=1\n3: t=2\ntotal: 2\n' '' --scored --letters --min-score 0 "$s" 'c%t'
row 0 '1: c=3 d=1\n2: a=1 o=2 u=1\n3: g=1 t=3\ntotal: 4\n' '' --scored --letters --extended "$s" '[cd]%%'
row 0 '1:\n2:\n3:\ntotal: 0\n' '' --scored --letters --extended --min-score 100 "$s" '[cd]%%'
row 0 '1: c=1 s=1\n2: a=1 c=1\n3: a=1 r=1\n4: t=2\ntotal: 2\n' '' --letters --extended "$p" '[a-z]%%%'
row 0 '1: c=1\n2: a=1\n3: t=1\ntotal: 1\n1:\ntotal: 0\n' '' --letters "$p" '%at' '%'
row 0 '1: c=1\n2: a=1\n3: t=1\ntotal: 1\n' '' --letters --limit 0 "$p" '%at'  # no part in letters
row 0 '1: c=3\n2: a=2 o=1\n3: t=3\ntotal: 3\n' '' --fold-case --letters "$caps" 'c%t'

# ---- Lines left out: the word (before the separator in a scored list), byte for byte ----
row 0 'act\ncut\ncoat\nscat\n' '' --scored --exclude "$ex" --extended "$s" '*'
row 0 'act;+20\ncat;50\ncot;70\ncut;-5\ndog;30\ncoat;70\n' '' --exclude "$ex" --extended "$s" '*'
row 0 'act\t-7\ncot;\t0\ngat\t-2147483648\ntag;2147483648\t0\ncut;x\t0\nrock;n;roll\t0\n' '' \
  --scored --default-score 0 --exclude "$ex" --scores --extended "$bad" '*'  # both cat lines
row 0 'Cat\nCOT\n' '' --fold-case --exclude "$ex" "$caps" 'c%t'
row 0 '1: c=1\n2: u=1\n3: t=1\ntotal: 1\n' '' --scored --letters --exclude "$ex" "$s" 'c%t'
row 0 'cat\ncut\n' '' --scored --exclude "$dir/crlf.txt" "$s" 'c%t'
row 0 'cat\ncot\ncut\n' '' --scored --exclude "$dir/no-newline.txt" "$s" 'c%t'
row 1 '' "lexfind: cannot read the --exclude file $dir/none.txt: no such file" \
  --exclude "$dir/none.txt" "$p" cat

# ---- Command lines refused: status 2, one line on standard error ----
row 2 '' 'lexfind: needs a word list'
row 2 '' 'lexfind: needs a word list' --count
row 2 '' 'lexfind: unknown option --bogus' --bogus "$p" cat
row 2 '' 'lexfind: unknown option --sample' --words "$p" --sample cat
row 2 '' 'lexfind: --words needs a value' --words
row 2 '' 'lexfind: --limit needs a value' "$p" cat --limit
row 2 '' 'lexfind: --count takes no value' --count=1 "$p" cat
row 2 '' 'lexfind: --limit x: ' --limit x "$p" cat
row 2 '' 'lexfind: --limit -1: ' --limit -1 "$p" cat
row 2 '' 'lexfind: --limit : ' --limit '' "$p" cat
row 2 '' 'lexfind: --min-score 2147483648: ' --scored --min-score 2147483648 "$s" cat
row 2 '' 'lexfind: --min-score -2147483649: ' --scored --min-score -2147483649 "$s" cat
row 2 '' 'lexfind: --min-score 1.5: ' --scored --min-score 1.5 "$s" cat
row 2 '' 'lexfind: --default-score +: ' --scored --default-score + "$s" cat
row 2 '' 'lexfind: --separator ab: not one byte' --scored --separator ab "$s" cat
row 2 '' 'lexfind: --separator : not one byte' --scored --separator '' "$s" cat
row 2 '' 'lexfind: --separator x: ' --scored --separator x "$s" cat  # the library refuses a to z
row 2 '' 'lexfind: --min-score needs --scored' --min-score 0 "$p" cat
row 2 '' 'lexfind: --by-score needs --scored' --by-score "$p" cat
row 2 '' 'lexfind: --scores needs --scored' --scores "$p" cat
row 2 '' 'lexfind: --separator needs --scored' --separator tab "$p" cat
row 2 '' 'lexfind: --default-score needs --scored' --default-score 0 "$p" cat
row 2 '' 'lexfind: --letters and --count exclude each other' --letters --count "$p" cat
row 2 '' 'lexfind: --letters and --scores exclude each other' --scored --letters --scores "$s" cat
row 2 '' 'lexfind: --count and --scores exclude each other' --scored --count --scores "$s" cat

# A refusal is one line, not the usage.
"$cli" --bogus "$p" cat >/dev/null 2>"$dir/err" || true
[ "$(wc -l <"$dir/err")" = 1 ] || fail "an unknown option gave more than one line: $(cat "$dir/err")"

# ---- --help and --version ----
# help_check ARG...: usage on standard output, nothing on standard error, status 0.
help_check() {
  if ! "$cli" "$@" >"$dir/out" 2>"$dir/err"; then fail "lexfind $*: exit status not 0"; fi
  [ ! -s "$dir/err" ] || fail "lexfind $* wrote to standard error: $(cat "$dir/err")"
  head -n 1 "$dir/out" | grep -q '^usage: lexfind' || fail "lexfind $*: no usage: $(head -n 3 "$dir/out")"
}
help_check -h
help_check --words "$p" --bogus --help  # --help wherever it stands, whatever else is wrong
help_check --help
for option in --words --count --time --scored --separator --default-score --fold-case --min-score \
  --by-score --limit --exclude --extended --scores --letters --help --version; do
  grep -qF -e "$option" "$dir/out" || fail "--help does not tell $option"
done

version=$(sed -n 's/^#define LEXFIND_VERSION_STRING "\(.*\)"$/\1/p' "$header")
[ -n "$version" ] || fail "$header gives no LEXFIND_VERSION_STRING"
row 0 "lexfind $version\n" '' --version
row 0 "lexfind $version\n" '' --version --words "$dir/none.txt"  # loads nothing

# ---- The host beside other libraries ----
if [ -n "$failing_library" ]; then
  # lx_find answering 0.0 leaves the previous pattern's results in the library: they are not
  # printed as this pattern's, the failure is told, and the exit status is 1.
  mkdir "$dir/failing"
  cp "$cli" "$dir/failing/lexfind"
  cp "$failing_library" "$dir/failing/liblexfind.so"
  cli=$dir/failing/lexfind
  row 1 'stale\n' 'lexfind: fail: the search failed' --words "$p" ok fail
  # No liblexfind_api.so beside it: a plain search needs none; any other option says so.
  row 0 'stale\n' '' "$p" ok
  row 1 '' "lexfind: cannot load $dir/failing/liblexfind_api.so" --extended "$p" ok
fi

[ "$failures" = 0 ] || { echo "$failures of $rows rows and checks failed"; exit 1; }
echo "ok ($rows rows)"
