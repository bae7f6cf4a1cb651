# cmake/linux-x86.cmake: 32-bit x86 Linux (g++ -m32), giving build/linux-x86/liblexfind.so.
# Tests run under qemu-i386, so they need no 32-bit support from the kernel.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)

set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT -m32)
set(CMAKE_CXX_FLAGS_INIT -m32)
set(CMAKE_EXE_LINKER_FLAGS_INIT -m32)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -m32)

find_program(LEXFIND_QEMU_I386 NAMES qemu-i386 qemu-i386-static)
if(LEXFIND_QEMU_I386)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${LEXFIND_QEMU_I386})
endif()
