#!/bin/sh
# packaging/python/speedups.sh OUTPUT: compiles lexfind/_speedups.c, the module lexfind._speedups,
# into the file OUTPUT (_speedups.abi3.so beside the package's modules): for the stable ABI of
# CPython 3.10 and later, against the headers of /usr/bin/python3 (Debian's python3-dev) and the
# header include/lexfind_api.h. It links no library of the project: the package hands it the
# functions of the one it loads. CC names the compiler (gcc by default).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
include=$(/usr/bin/python3 -c 'import sysconfig; print(sysconfig.get_paths()["include"])')
[ -f "$include/Python.h" ] ||
  { echo "speedups.sh: no Python.h in $include (python3-dev)" >&2; exit 1; }
${CC:-gcc} -std=gnu11 -O2 -Wall -Wextra -Werror -fPIC -shared -fvisibility=hidden -s \
  -I"$include" -I"$here/../../include" -o "$1" "$here/lexfind/_speedups.c"
