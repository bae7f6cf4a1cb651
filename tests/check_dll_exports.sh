#!/bin/sh
# The built DLL as a Windows loader sees it, read with objdump -p:
#   check_dll_exports.sh OBJDUMP DLL i386|x86-64 DEF
# - machine: PE32 i386 or PE32+ x86-64;
# - exports: the names of the export list DEF with its ordinals (lexfind.def: lx_find @1,
#   lx_get_result @2, lx_get_result_count @3, lx_load @4), by their undecorated names, and nothing
#   else: no other name, no entry exported by ordinal only, no forwarder, and every entry inside
#   the code section (no data export);
# - imports: Windows system DLLs only (the C and C++ runtimes are linked in).
set -eu
objdump=$1
dll=$2
machine=$3
def=$4
dump=$("$objdump" -p "$dll")
sections=$("$objdump" -h "$dll")
failed=0

fail() { echo "FAIL: $dll: $*"; failed=1; }

case $machine in
  i386) format=pei-i386 magic="010b	(PE32)" ;;
  x86-64) format=pei-x86-64 magic="020b	(PE32+)" ;;
  *) echo "unknown machine $machine"; exit 2 ;;
esac
echo "$dump" | grep -q "file format $format\$" || fail "not $format: $(echo "$dump" | grep 'file format')"
echo "$dump" | grep -q "^Magic[[:space:]]*$magic" || fail "not $magic: $(echo "$dump" | grep '^Magic')"

# Named exports as "ordinal name": the name table gives each name's index into the address table.
base=$(echo "$dump" | sed -n 's/^Ordinal Base[[:space:]]*\([0-9]*\)$/\1/p')
names=$(echo "$dump" | awk -v base="${base:-0}" '
  /^\[Ordinal\/Name Pointer\] Table/ { table = 1; next }
  table && /^$/ { table = 0 }
  table { gsub(/[][]/, " "); print $1 + base, $2 }')
expected=$(awk '$2 ~ /^@[0-9]+$/ { print substr($2, 2), $1 }' "$def")
[ "$names" = "$expected" ] || fail "named exports are:
$names
expected:
$expected"

# Every address table entry: an export (not a forwarder), its address inside .text.
text=$(echo "$sections" | awk '$2 == ".text" { print $3, $4 }')
image_base=$(echo "$dump" | sed -n 's/^ImageBase[[:space:]]*\([0-9a-fA-F]*\)$/\1/p')
entries=$(echo "$dump" | awk '
  /^Export Address Table -- / { table = 1; next }
  table && /^$/ { table = 0 }
  table { print }')
[ "$(echo "$entries" | grep -c .)" = "$(echo "$expected" | grep -c .)" ] || fail "address table holds:
$entries"
echo "$entries" | grep -v "Export RVA\$" | grep . && fail "forwarder or unknown entry above"
echo "$entries" | awk -v text="$text" -v base="$image_base" '
  function hex(s,   i, n) { n = 0; s = tolower(s)
    for (i = 1; i <= length(s); i++) n = n * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1
    return n }
  BEGIN { split(text, t, " "); start = hex(t[2]) - hex(base); end = start + hex(t[1]) }
  { rva = hex($(NF - 2)); if (rva < start || rva >= end) { print "outside .text: " $0; bad = 1 } }
  END { exit bad }' || fail "an export is not code"

# Imported DLLs.
imports=$(echo "$dump" | sed -n 's/^[[:space:]]*DLL Name: //p')
[ -n "$imports" ] || fail "imports nothing"
for name in $imports; do
  case $(echo "$name" | tr 'A-Z' 'a-z') in
    kernel32.dll | msvcrt.dll | ucrtbase.dll | api-ms-win-crt-*.dll | user32.dll | advapi32.dll) ;;
    *) fail "imports $name, not a Windows system DLL" ;;
  esac
done

if [ "$failed" -ne 0 ]; then exit 1; fi
echo "$dll: $format, exports:"
echo "$names"
echo "imports:" $imports
