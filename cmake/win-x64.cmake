# cmake/win-x64.cmake: 64-bit Windows (x86_64-w64-mingw32), giving build/win-x64/lexfind.dll.
# Tests run under wine64 when it is installed; WINEPREFIX and WINEDEBUG come from the environment.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(LEXFIND_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

find_program(LEXFIND_WINE64 NAMES wine64 PATHS /usr/lib/wine /usr/lib64/wine NO_CMAKE_FIND_ROOT_PATH)
if(LEXFIND_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${LEXFIND_WINE64})
endif()
