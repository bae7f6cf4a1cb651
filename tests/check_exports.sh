#!/bin/sh
# The shared library exports the functions of its export list and nothing else:
#   check_exports.sh LIBRARY DEF
set -eu
actual=$(nm -D --defined-only "$1" | awk '{print $3}' | sort)
expected=$(awk '$2 ~ /^@[0-9]+$/ { print $1 }' "$2" | sort)
if [ "$actual" != "$expected" ]; then
  echo "exported from $1:"; echo "$actual"; echo "expected:"; echo "$expected"
  exit 1
fi
