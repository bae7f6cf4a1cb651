# packaging/python/test.sh: the wheels' contents, and the manylinux x86_64 wheel installed into a
# fresh venv and run against the command-line host.
# Sourced by scripts/test-packages, which sets ROOT, version, dist, zip (the unpacked zip), work (a
# scratch folder), words, and the helpers fail, member, same_file, says, check and npm_install.

# The wheels, by platform; the Linux wheels' tags are the ones the README names.
wheel_win32=$dist/lexfind-$version-py3-none-win32.whl
wheel_win_amd64=$dist/lexfind-$version-py3-none-win_amd64.whl
wheel_x86_64=$dist/lexfind-$version-py3-none-manylinux_2_24_x86_64.whl
wheel_i686=$dist/lexfind-$version-py3-none-manylinux_2_28_i686.whl
for wheel in "$wheel_x86_64" "$wheel_i686"; do
  [ -f "$wheel" ] || fail "no $(basename "$wheel"); packaging/build made:" \
    $(cd "$dist" && ls -- *manylinux*.whl)
done

same_file "$wheel_win32" lexfind/lexfind.dll windows-x86/lexfind.dll
same_file "$wheel_win_amd64" lexfind/lexfind.dll windows-x64/lexfind.dll
same_file "$wheel_x86_64" lexfind/liblexfind.so linux-x64/liblexfind.so
same_file "$wheel_i686" lexfind/liblexfind.so linux-x86/liblexfind.so
for wheel in "$wheel_win32" "$wheel_win_amd64" "$wheel_x86_64" "$wheel_i686"; do
  same_file "$wheel" "lexfind-$version.dist-info/LICENSE" LICENSE
  says "$wheel" "lexfind-$version.dist-info/METADATA" "License: MIT"
done

# Python: the wheel in a fresh venv, from the file alone.
/usr/bin/python3 -m venv "$work/venv"
python=$work/venv/bin/python
pip_install() { "$python" -m pip install --isolated --no-index --no-cache-dir --quiet "$@"; }
pip_install "$wheel_x86_64"
for other in "$wheel_win32" "$wheel_win_amd64" "$wheel_i686"; do
  if pip_install --dry-run "$other" 2>/dev/null; then
    fail "pip would install $(basename "$other") on linux x86_64"
  fi
done
mkdir "$work/python"
cp "$ROOT/examples/python/test_lexfind.py" "$work/python/"
installed=$(cd "$work/python" && "$python" -c 'import lexfind; print(lexfind.__file__)')
case $installed in "$work/venv/"*) ;; *) fail "the venv imports lexfind from $installed" ;; esac
# From a folder without lexfind.py: python -m puts the working folder first on the import path.
check "wheel (python -m lexfind)" sh -c 'cd "$1" && shift && "$0" -m lexfind "$@"' \
  "$python" "$work/python"
(cd "$work/python" && "$python" -B test_lexfind.py 2>"$work/unittest.log") ||
  { cat "$work/unittest.log"; fail "test_lexfind.py against the wheel"; }

