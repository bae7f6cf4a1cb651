# packaging/python/build.sh: the Python wheels, into dist/.
# Sourced by packaging/build, which sets ROOT, version, stage (a scratch folder), zip (the unpacked
# zip), quietly and manylinux_tag.

# python_wheel PLATFORM_TAG LIBRARY: the wheel for one platform, with that library inside.
python_wheel() {
  rm -rf "$stage/python"
  mkdir -p "$stage/python/lexfind"
  cp "$ROOT/packaging/python/setup.py" "$zip/LICENSE" "$stage/python/"
  cp "$ROOT/examples/python/lexfind.py" "$stage/python/lexfind/__init__.py"
  cp "$ROOT/packaging/python/__main__.py" "$2" "$stage/python/lexfind/"
  (cd "$stage/python" && export LEXFIND_VERSION="$version" &&
    quietly /usr/bin/python3 setup.py bdist_wheel --plat-name "$1" --dist-dir "$ROOT/dist")
}

python_wheel win32 "$zip/windows-x86/lexfind.dll"
python_wheel win_amd64 "$zip/windows-x64/lexfind.dll"
tag=$(manylinux_tag "$zip/linux-x64/liblexfind.so" x86_64)
python_wheel "$tag" "$zip/linux-x64/liblexfind.so"
tag=$(manylinux_tag "$zip/linux-x86/liblexfind.so" i686)
python_wheel "$tag" "$zip/linux-x86/liblexfind.so"

