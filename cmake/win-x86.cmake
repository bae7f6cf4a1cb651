# cmake/win-x86.cmake: 32-bit Windows (i686-w64-mingw32), giving build/win-x86/lexfind.dll, the
# form that 32-bit games load. Its programs are built but not run here: no 32-bit loader.
set(CMAKE_SYSTEM_PROCESSOR X86)
set(LEXFIND_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
