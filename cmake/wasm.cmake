# cmake/wasm.cmake: WebAssembly with Debian's emscripten, giving build/wasm/lexfind.wasm, the module
# of the npm package (cmake/wasm-module.cmake says what is in it). The core and both C faces are
# compiled from the same sources as the native builds; the tests, the command-line host and the
# install rules are left out (the WebAssembly leg tests the module from JavaScript instead).
execute_process(COMMAND em-config EMSCRIPTEN_ROOT OUTPUT_VARIABLE LEXFIND_EMSCRIPTEN_ROOT
  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE lexfind_em_config)
if(NOT lexfind_em_config EQUAL 0 OR NOT LEXFIND_EMSCRIPTEN_ROOT)
  message(FATAL_ERROR "emscripten not found (em-config): apt-get install emscripten")
endif()
include(${LEXFIND_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

# C++ exceptions as WebAssembly exceptions: a load that runs past its memory budget throws
# std::bad_alloc and the faces catch it; emscripten's default would abort the module instead,
# and its JavaScript emulation routes every call that may throw through JavaScript.
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions -mbulk-memory")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions -mbulk-memory")

# The link runs emscripten's JavaScript optimizer, which needs Debian's node-acorn: a Node.js not
# from Debian (NodeSource's) does not look in /usr/share/nodejs by itself.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
