# scripts/common.sh: shared by the scripts in this folder. Source it, do not run it.

ROOT=$(cd "$(dirname "$0")/.." && pwd)
JOBS=$(nproc 2>/dev/null || echo 2)

# Installs the Debian packages that are missing (as root), or says which to install.
need_packages() {
  missing=""
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing="$missing $package"
  done
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "lexfind: missing packages:$missing (run as root, or: sudo apt-get install$missing)" >&2
    exit 1
  fi
  echo "lexfind: installing$missing" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >/dev/null
  # shellcheck disable=SC2086
  apt-get install -y -qq --no-install-recommends $missing >/dev/null
}

# configure_and_build BUILD_DIR [cmake arguments...]
configure_and_build() {
  build_dir=$1
  shift
  cmake -S "$ROOT" -B "$ROOT/$build_dir" "$@" >/dev/null
  cmake --build "$ROOT/$build_dir" -j "$JOBS" >/dev/null
}

BUILD_PACKAGES="cmake make g++ binutils"
TEST_PACKAGES="$BUILD_PACKAGES googletest libgtest-dev wamerican wamerican-huge clang-format"
FUZZ_PACKAGES="cmake make clang libclang-rt-14-dev"
CLANG_UBSAN_PACKAGES="$TEST_PACKAGES clang libclang-rt-14-dev"
VALGRIND_PACKAGES="$TEST_PACKAGES valgrind"

# The cross-built legs (scripts/test-cross) and the package (scripts/package).
LINUX_X86_PACKAGES="g++-multilib qemu-user googletest"
# 64-bit ARM: clang aimed at aarch64-linux-gnu over Debian's cross libraries and binutils
# (cmake/linux-arm64.cmake says why not g++-aarch64-linux-gnu), tests under qemu-aarch64.
LINUX_ARM64_BUILD_PACKAGES="clang libstdc++-12-dev-arm64-cross binutils-aarch64-linux-gnu"
LINUX_ARM64_PACKAGES="$LINUX_ARM64_BUILD_PACKAGES qemu-user googletest"
WIN_X86_PACKAGES="g++-mingw-w64-i686 googletest"
WIN_X64_PACKAGES="g++-mingw-w64-x86-64 wine64 googletest"

# The host samples in examples/ (scripts/test-samples): a C compiler for Linux and 32-bit Windows,
# mono for C#, Debian's python3 for ctypes, LuaJIT, Node.js (npm: need_npm), and wamerican for a
# real word list.
SAMPLE_PACKAGES="$BUILD_PACKAGES gcc-mingw-w64-i686-win32 mono-mcs mono-runtime python3 luajit
  nodejs wamerican"

# The package leg of scripts/test-cross: qemu-i386 and qemu-aarch64 (with the aarch64 libraries)
# for the 32-bit and ARM command-line hosts, the aarch64 binutils for the ARM binaries, pkg-config,
# clang and lld for the Microsoft toolchain's link of each lexfind.lib, the MinGW windres for the
# DLLs' version resource.
PACKAGE_TEST_PACKAGES="$BUILD_PACKAGES qemu-user libstdc++6-arm64-cross binutils-aarch64-linux-gnu
  pkg-config clang lld-14 binutils-mingw-w64-x86-64"

# scripts/win32-vm: the i386 machine that runs the win-x86 leg in a 32-bit Windows loader.
WIN32_VM_PACKAGES="debootstrap qemu-system-x86 e2fsprogs cpio kmod gzip"

# The language packages (packaging/build, scripts/test-packages): Python wheels built with Debian's
# setuptools and wheel (the compiled module against python3-dev's headers) and tested in a venv,
# objdump for the glibc floor, Node.js and npm; the ARM library run under qemu-aarch64 with the
# aarch64 libraries.
PACKAGING_PACKAGES="python3 python3-dev gcc python3-setuptools python3-wheel python3-venv binutils
  nodejs unzip wamerican qemu-user libstdc++6-arm64-cross"

# The WebAssembly build and the npm package on it (scripts/build-wasm), and their tests
# (scripts/test-wasm): Debian's emscripten, Node.js, headless Chromium for the browser test,
# wamerican for a real word list.
WASM_PACKAGES="cmake make emscripten nodejs"
WASM_TEST_PACKAGES="$WASM_PACKAGES chromium wamerican"

# The Lua module and its rock (scripts/test-lua): each Lua's interpreter and headers, LuaJIT's,
# luarocks (which brings zip for a binary rock), the build, and wamerican (with wamerican-huge for
# a list too large for a small address space).
LUA_PACKAGES="$BUILD_PACKAGES gcc lua5.1 lua5.2 lua5.3 lua5.4 luajit liblua5.1-0-dev liblua5.2-dev
  liblua5.3-dev liblua5.4-dev libluajit-5.1-dev luarocks wamerican wamerican-huge"

# npm comes with some builds of the nodejs package and in Debian's own package npm.
need_npm() {
  command -v npm >/dev/null 2>&1 || need_packages npm
}

# The koffi that the JavaScript sample of the DLL (examples/javascript/lexfind.js) is tested with,
# a version range (the npm package itself runs on WebAssembly and needs none).
koffi_spec() {
  echo "^3.3.4"
}
