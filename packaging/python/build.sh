# packaging/python/build.sh: the Python wheels, into dist/.
# Sourced by packaging/build, which sets ROOT, version, stage (a scratch folder), zip (the unpacked
# zip), quietly and manylinux_tag.
#
# Each wheel is the package packaging/python/lexfind/ with the one lexfind_api library of its
# platform beside its modules, _version.py (the project's version), and the package's README as
# the long description of its metadata. Every platform has a py3-none wheel, which calls the
# library through ctypes and installs on any Python 3.6 or later; Linux x86-64 has besides a
# cp310-abi3 wheel that holds the compiled module lexfind._speedups too (packaging/python/
# speedups.sh, against Debian's CPython headers, for the stable ABI), which pip takes before the
# other on CPython 3.10 and later.

# python_wheel PLATFORM_TAG LIBRARY [MODULE]: the wheel for one platform, with that library inside,
# and with MODULE, when given, as lexfind/_speedups.abi3.so (the wheel is then cp310-abi3).
python_wheel() {
  rm -rf "$stage/python"
  mkdir -p "$stage/python/lexfind"
  cp "$ROOT/packaging/python/setup.py" "$ROOT/packaging/python/README.md" "$zip/LICENSE" \
    "$stage/python/"
  cp "$ROOT"/packaging/python/lexfind/*.py "$ROOT"/packaging/python/lexfind/*.pyi \
    "$ROOT/packaging/python/lexfind/py.typed" "$2" "$stage/python/lexfind/"
  abi=none
  if [ $# -gt 2 ]; then
    cp "$3" "$stage/python/lexfind/_speedups.abi3.so"
    abi=abi3
  fi
  printf '__version__ = "%s"\n' "$version" >"$stage/python/lexfind/_version.py"
  (cd "$stage/python" && export LEXFIND_VERSION="$version" LEXFIND_WHEEL_ABI="$abi" &&
    quietly /usr/bin/python3 setup.py bdist_wheel --plat-name "$1" --dist-dir "$ROOT/dist")
}

# newer_tag TAG TAG: the one of two manylinux tags of one machine that asks for the newer glibc.
newer_tag() {
  printf '%s\n%s\n' "$1" "$2" | sed 's/^manylinux_\([0-9]*\)_\([0-9]*\)_.*/\1.\2 &/' |
    sort -V | tail -n 1 | cut -d' ' -f2
}

python_wheel win32 "$zip/windows-x86/lexfind_api.dll"
python_wheel win_amd64 "$zip/windows-x64/lexfind_api.dll"
tag=$(manylinux_tag "$zip/linux-x64/liblexfind_api.so" x86_64)
python_wheel "$tag" "$zip/linux-x64/liblexfind_api.so"
quietly "$ROOT/packaging/python/speedups.sh" "$stage/_speedups.abi3.so"
tag=$(newer_tag "$tag" "$(manylinux_tag "$stage/_speedups.abi3.so" x86_64)")
python_wheel "$tag" "$zip/linux-x64/liblexfind_api.so" "$stage/_speedups.abi3.so"
tag=$(manylinux_tag "$zip/linux-x86/liblexfind_api.so" i686)
python_wheel "$tag" "$zip/linux-x86/liblexfind_api.so"
tag=$(manylinux_tag "$zip/linux-arm64/liblexfind_api.so" aarch64)
python_wheel "$tag" "$zip/linux-arm64/liblexfind_api.so"
