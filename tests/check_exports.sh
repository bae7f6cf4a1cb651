#!/bin/sh
# The shared library exports the four lx_ functions and nothing else.
set -eu
actual=$(nm -D --defined-only "$1" | awk '{print $3}' | sort)
expected=$(printf '%s\n' lx_find lx_get_result lx_get_result_count lx_load)
if [ "$actual" != "$expected" ]; then
  echo "exported from $1:"; echo "$actual"; echo "expected:"; echo "$expected"
  exit 1
fi
