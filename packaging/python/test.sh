# packaging/python/test.sh: the wheels' contents, the Windows wheels read as a Windows loader would
# (they cannot run here), and the manylinux x86_64 wheels installed into fresh venvs, run against
# the command-line host and type-checked as a user's editor would: the cp310-abi3 one, which pip
# takes on this CPython, through its compiled module, and the py3-none one through ctypes.
# Sourced by scripts/test-packages, which sets ROOT, version, dist, zip (the unpacked zip), work (a
# scratch folder), words, cli, and the helpers fail, member, same_file, says, aarch64, check and
# npm_install.
need_packages python3-mypy
unset LEXFIND_API_LIBRARY  # the wheel finds its own library

# The wheels, by platform; the Linux wheels' tags are the ones the README names.
wheel_win32=$dist/lexfind-$version-py3-none-win32.whl
wheel_win_amd64=$dist/lexfind-$version-py3-none-win_amd64.whl
wheel_x86_64=$dist/lexfind-$version-py3-none-manylinux_2_24_x86_64.whl
wheel_abi3=$dist/lexfind-$version-cp310-abi3-manylinux_2_24_x86_64.whl
wheel_i686=$dist/lexfind-$version-py3-none-manylinux_2_28_i686.whl
wheel_aarch64=$dist/lexfind-$version-py3-none-manylinux_2_24_aarch64.whl
for wheel in "$wheel_x86_64" "$wheel_abi3" "$wheel_i686" "$wheel_aarch64"; do
  [ -f "$wheel" ] || fail "no $(basename "$wheel"); packaging/build made:" \
    $(cd "$dist" && ls -- *manylinux*.whl)
done

# Each wheel: the zip's library of its platform, byte for byte, beside the package's modules, and
# nothing of the four-export library; the modules, the types and the readme.
same_file "$wheel_win32" lexfind/lexfind_api.dll windows-x86/lexfind_api.dll
same_file "$wheel_win_amd64" lexfind/lexfind_api.dll windows-x64/lexfind_api.dll
same_file "$wheel_x86_64" lexfind/liblexfind_api.so linux-x64/liblexfind_api.so
same_file "$wheel_abi3" lexfind/liblexfind_api.so linux-x64/liblexfind_api.so
same_file "$wheel_i686" lexfind/liblexfind_api.so linux-x86/liblexfind_api.so
same_file "$wheel_aarch64" lexfind/liblexfind_api.so linux-arm64/liblexfind_api.so
aarch64 "$wheel_aarch64" lexfind/liblexfind_api.so
for wheel in "$wheel_win32" "$wheel_win_amd64" "$wheel_x86_64" "$wheel_abi3" "$wheel_i686" \
  "$wheel_aarch64"; do
  name=$(basename "$wheel")
  files=$(unzip -Z1 "$wheel" | grep '^lexfind/' | sort | tr '\n' ' ')
  case $wheel in *win*) library=lexfind_api.dll ;; *) library=liblexfind_api.so ;; esac
  case $wheel in *-abi3-*) module=_speedups.abi3.so ;; *) module= ;; esac
  expected=$(printf '%s\n' __init__.py __init__.pyi __main__.py _native.py _version.py py.typed \
    "$library" $module | sed 's|^|lexfind/|' | sort | tr '\n' ' ')
  [ "$files" = "$expected" ] || fail "$name holds $files; expected $expected"
  same_file "$wheel" "lexfind-$version.dist-info/LICENSE" LICENSE
  says "$wheel" "lexfind-$version.dist-info/METADATA" "License: MIT"
  says "$wheel" "lexfind-$version.dist-info/METADATA" "Description-Content-Type: text/markdown"
  says "$wheel" "lexfind-$version.dist-info/METADATA" "Order of results:"
  says "$wheel" "lexfind-$version.dist-info/WHEEL" "Root-Is-Purelib: false"
  says "$wheel" lexfind/_version.py "__version__ = \"$version\""
  tag=$(echo "$name" | sed "s/^lexfind-$version-//; s/\.whl\$//")
  says "$wheel" "lexfind-$version.dist-info/WHEEL" "Tag: $tag"
done
# The compiled module: an x86-64 ELF file for the stable ABI (abi3) that needs of the system no
# library but the C library (it links none of the project's: the package hands it the functions),
# and of that no newer glibc than the wheel's tag names.
member "$wheel_abi3" lexfind/_speedups.abi3.so >"$work/_speedups.abi3.so"
dump=$(objdump -p -T "$work/_speedups.abi3.so")
echo "$dump" | grep -q 'file format elf64-x86-64$' || fail "the compiled module is not elf64-x86-64"
needed=$(echo "$dump" | awk '$1 == "NEEDED" { print $2 }' | tr '\n' ' ')
[ "$needed" = "libc.so.6 " ] || fail "the compiled module needs $needed"
echo "$dump" | grep -q ' PyInit__speedups$' ||
  fail "the compiled module exports no PyInit__speedups"
newest=$(echo "$dump" | grep -o 'GLIBC_[0-9.]*' | sed 's/GLIBC_//' | sort -V | tail -n 1)
[ "$(printf '%s\n2.24\n' "$newest" | sort -V | tail -n 1)" = 2.24 ] ||
  fail "the compiled module needs glibc $newest, newer than its wheel's manylinux_2_24"

# The Windows wheels, without a Windows Python: each DLL is a PE image of its machine that exports,
# undecorated, every function the package declares (lexfind/_native.py's SIGNATURES, called through
# ctypes.CDLL, cdecl, the same declarations on every platform) and imports only Windows' own DLLs;
# and the package, told it runs on Windows, looks for that file where the wheel puts it.
mkdir "$work/windows"
for wheel in "$wheel_win32" "$wheel_win_amd64"; do
  case $wheel in *win32*) format=pei-i386 ;; *) format=pei-x86-64 ;; esac
  dll=$work/windows/$format.dll
  member "$wheel" lexfind/lexfind_api.dll >"$dll"
  dump=$(objdump -p "$dll")
  echo "$dump" | grep -q "file format $format\$" || fail "$(basename "$wheel"): the DLL is not $format"
  exports=$(echo "$dump" | awk '/^\[Ordinal\/Name Pointer\] Table/ { t = 1; next }
    t && /^$/ { t = 0 } t { print $NF }')
  imports=$(echo "$dump" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '[:upper:]' '[:lower:]' |
    sort -u | tr '\n' ' ')
  [ "$imports" = "kernel32.dll msvcrt.dll " ] ||
    fail "$(basename "$wheel"): the DLL imports $imports"
  member "$wheel" lexfind/_native.py >"$work/windows/_native.py"
  for function in $(cd "$work/windows" && /usr/bin/python3 -B -c \
    'import _native; print(" ".join(s[0] for s in _native.SIGNATURES))'); do
    echo "$exports" | grep -qx "$function" ||
      fail "$(basename "$wheel"): the DLL does not export $function"
  done
  # ctypes' names for the stdcall convention, used anywhere in the package's code.
  (cd "$work/windows" && /usr/bin/python3 -B -c 'import ast, sys
names = {"WinDLL", "windll", "OleDLL", "oledll", "WINFUNCTYPE"}
used = {getattr(node, "id", None) or getattr(node, "attr", None)
        for node in ast.walk(ast.parse(open("_native.py").read()))} & names
sys.exit(", ".join(sorted(used)) if used else 0)') ||
    fail "$(basename "$wheel"): the package calls the library otherwise than cdecl"
  (cd "$work/windows" && /usr/bin/python3 -B -c 'import os, sys
sys.platform = "win32"
import _native
assert _native.LIBRARY_NAME == "lexfind_api.dll", _native.LIBRARY_NAME
os.environ.pop("LEXFIND_API_LIBRARY", None)
_native.Library = lambda path: path  # where it would load from, instead of loading
assert _native.library() == os.path.join(os.getcwd(), "lexfind_api.dll"), _native.library()') ||
    fail "$(basename "$wheel"): the package does not look for lexfind_api.dll beside itself"
  rm -rf "$work/windows/"*
done
objdump -p "$zip/linux-x86/liblexfind_api.so" | grep -q 'file format elf32-i386$' ||
  fail "the i686 wheel's library is not elf32-i386"
# The i686 and aarch64 wheels cannot run here either (no such Python to install them into): their
# libraries are the zip's, which the linux-x86 and linux-arm64 legs test under qemu, and the
# package's code is the same in every wheel.

# Python: the wheels in fresh venvs. The first takes what pip chooses among all the wheels, which
# must be the cp310-abi3 one, and uses its compiled module; the second the py3-none one, from the
# file, which calls the library through ctypes.
mkdir "$work/python"
cp "$ROOT/examples/python/test_lexfind.py" "$ROOT/examples/python/grid_filler.py" \
  "$ROOT/packaging/python/tests/test_lexfind_package.py" \
  "$ROOT/packaging/python/tests/test_lexfind_options.py" \
  "$ROOT/packaging/python/tests/test_grid_filler.py" \
  "$ROOT/packaging/python/tests/test_command_line.py" \
  "$ROOT/packaging/python/tests/typing_user.py" "$work/python/"
for way in module ctypes; do
  /usr/bin/python3 -m venv "$work/venv-$way"
  python=$work/venv-$way/bin/python
  pip_install() { "$python" -m pip install --isolated --no-index --no-cache-dir --quiet "$@"; }
  if [ $way = module ]; then
    pip_install --find-links "$dist" "lexfind==$version"
    for other in "$wheel_win32" "$wheel_win_amd64" "$wheel_i686" "$wheel_aarch64"; do
      if pip_install --dry-run "$other" 2>/dev/null; then
        fail "pip would install $(basename "$other") on linux x86_64"
      fi
    done
  else
    pip_install "$wheel_x86_64"
  fi
  installed=$(cd "$work/python" && "$python" -c 'import lexfind; print(lexfind.__file__)')
  case $installed in
    "$work/venv-$way/"*) ;;
    *) fail "the venv imports lexfind from $installed" ;;
  esac
  (cd "$work/python" && "$python" -c 'import sys, lexfind
way = "ctypes" if lexfind._native.speedups is None else "module"
assert way == sys.argv[1], "the package calls the library through " + way
backend = lexfind._native.library().backend
handle = lexfind.WordList.from_bytes(b"cat\n")._handle
if way == "module":
    assert type(backend) is lexfind._native.speedups.Api, backend
    assert type(handle) is lexfind._native.speedups.Handle, handle
    assert lexfind._native.speedups.__file__.startswith(sys.prefix)
else:
    assert type(backend) is lexfind._native.CtypesBackend, backend' "$way") ||
    fail "the $way venv: the package does not call the library as its wheel should"
  # From a folder without lexfind.py: python -m puts the working folder first on the import path.
  check "wheel through $way (python -m lexfind)" sh -c 'cd "$1" && shift && "$0" -m lexfind "$@"' \
    "$python" "$work/python"
  # The sample's tests of the first interface, Lexfind, and the package's own (its options, and
  # the sample crossword filler, examples/python/grid_filler.py, on it).
  (cd "$work/python" && "$python" -B test_lexfind.py 2>"$work/unittest.log") ||
    { cat "$work/unittest.log"; fail "test_lexfind.py against the wheel, through $way"; }
  (cd "$work/python" && LEXFIND_CLI=$cli LEXFIND_VERSION=$version LEXFIND_WORDS=$words \
    LEXFIND_FIXTURES=$ROOT/tests/cli_fixtures \
    "$python" -B -m unittest test_lexfind_package test_lexfind_options test_grid_filler \
    test_command_line 2>"$work/unittest.log") ||
    { cat "$work/unittest.log"; fail "the package's tests against the wheel, through $way"; }
  echo "   wheel through $way: $(grep -E '^(Ran|OK)' "$work/unittest.log" | tr '\n' ' ')"
  # The types, as a user's checker reads them from the installed wheel: a user's file under
  # mypy --strict, and the stubs against the package as imported (mypy's stubtest).
  site=$("$python" -c 'import sysconfig; print(sysconfig.get_paths()["platlib"])')
  (cd "$work/python" && /usr/bin/python3 -m mypy --strict --no-incremental \
    --python-executable "$python" typing_user.py >"$work/mypy.log" 2>&1) ||
    { cat "$work/mypy.log"; fail "mypy --strict on a user's file against the wheel, through $way"; }
  (cd "$work/python" && PYTHONPATH=$site /usr/bin/python3 -m mypy.stubtest \
    --ignore-unused-allowlist --allowlist "$ROOT/packaging/python/tests/stubtest_allowlist.txt" \
    lexfind >"$work/mypy.log" 2>&1) ||
    { cat "$work/mypy.log"; fail "stubtest: the stubs against the wheel, through $way"; }
  echo "   wheel through $way: types checked by mypy --strict and stubtest"
done
