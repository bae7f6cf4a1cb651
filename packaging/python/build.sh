# packaging/python/build.sh: the Python wheels, into dist/.
# Sourced by packaging/build, which sets ROOT, version, stage (a scratch folder), zip (the unpacked
# zip), quietly and manylinux_tag.
#
# Each wheel is the package packaging/python/lexfind/ with the one lexfind_api library of its
# platform beside its modules, _version.py (the project's version), and the package's README as
# the long description of its metadata.

# python_wheel PLATFORM_TAG LIBRARY: the wheel for one platform, with that library inside.
python_wheel() {
  rm -rf "$stage/python"
  mkdir -p "$stage/python/lexfind"
  cp "$ROOT/packaging/python/setup.py" "$ROOT/packaging/python/README.md" "$zip/LICENSE" \
    "$stage/python/"
  cp "$ROOT"/packaging/python/lexfind/*.py "$ROOT"/packaging/python/lexfind/*.pyi \
    "$ROOT/packaging/python/lexfind/py.typed" "$2" "$stage/python/lexfind/"
  printf '__version__ = "%s"\n' "$version" >"$stage/python/lexfind/_version.py"
  (cd "$stage/python" && export LEXFIND_VERSION="$version" &&
    quietly /usr/bin/python3 setup.py bdist_wheel --plat-name "$1" --dist-dir "$ROOT/dist")
}

python_wheel win32 "$zip/windows-x86/lexfind_api.dll"
python_wheel win_amd64 "$zip/windows-x64/lexfind_api.dll"
tag=$(manylinux_tag "$zip/linux-x64/liblexfind_api.so" x86_64)
python_wheel "$tag" "$zip/linux-x64/liblexfind_api.so"
tag=$(manylinux_tag "$zip/linux-x86/liblexfind_api.so" i686)
python_wheel "$tag" "$zip/linux-x86/liblexfind_api.so"
tag=$(manylinux_tag "$zip/linux-arm64/liblexfind_api.so" aarch64)
python_wheel "$tag" "$zip/linux-arm64/liblexfind_api.so"
