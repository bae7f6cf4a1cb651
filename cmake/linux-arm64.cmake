# cmake/linux-arm64.cmake: 64-bit ARM Linux (aarch64), giving build/linux-arm64/liblexfind.so.
# Tests run under qemu-aarch64, which takes the target's loader and libraries from the cross
# root, /usr/aarch64-linux-gnu.
#
# Debian's clang aimed at aarch64-linux-gnu, over Debian's cross libraries (glibc, and the
# libstdc++ of GCC 12 that g++-aarch64-linux-gnu would use) and binutils-aarch64-linux-gnu's
# linker and tools. Debian's g++-aarch64-linux-gnu itself cannot be installed beside
# g++-multilib, which the 32-bit x86 build needs (gcc-multilib conflicts with every cross gcc).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(LEXFIND_CROSS_ROOT /usr/aarch64-linux-gnu)

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET aarch64-linux-gnu)
set(CMAKE_CXX_COMPILER_TARGET aarch64-linux-gnu)
foreach(tool AR RANLIB NM OBJCOPY OBJDUMP STRIP READELF)
  string(TOLOWER ${tool} name)
  set(CMAKE_${tool} /usr/bin/aarch64-linux-gnu-${name} CACHE FILEPATH "${name} for the target")
endforeach()

set(CMAKE_FIND_ROOT_PATH ${LEXFIND_CROSS_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(LEXFIND_QEMU_AARCH64 NAMES qemu-aarch64 qemu-aarch64-static)
if(LEXFIND_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${LEXFIND_QEMU_AARCH64} -L ${LEXFIND_CROSS_ROOT})
endif()
