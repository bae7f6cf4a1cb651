# cmake/win-x86.cmake: 32-bit Windows (i686-w64-mingw32), giving build/win-x86/lexfind.dll, the
# form that 32-bit games load. scripts/test-cross runs its programs in a 32-bit Windows loader
# (scripts/win32-vm).
set(CMAKE_SYSTEM_PROCESSOR X86)
set(LEXFIND_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
