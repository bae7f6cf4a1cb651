# cmake/wasm-module.cmake: lexfind.wasm, the WebAssembly module of the npm package, built through
# cmake/wasm.cmake. It holds the core and both C faces, from the same sources as the native
# libraries: the handle-based interface (include/lexfind_api.h) and the four exports
# (include/lexfind.h), with malloc and free for the bytes a caller passes in, and
# lexfind_file_buffer, which the file import calls back for the buffer of a file it reads. Its
# export list is cmake/lexfind-wasm.exports.
#
# The module is used through packaging/npm/, which instantiates it with its own imports (memory
# growth, and one file call of the package's own, lexfind.read_file), so the JavaScript that
# emscripten writes beside it is not shipped: it is one more copy of the loading for every
# environment, and emscripten 3.1.6's fails in Node.js 18 and later, which have a fetch that does
# not take a file path. That is why the export and import names are kept whole
# (DECLARE_ASM_MODULE_EXPORTS=0): the package binds them by name.
#
# Files: a load from a path (lexfind_list_open, lx_load) reads the file whole through that one
# import (index/word_file_wasm.cpp says how), which the package answers through Node's fs, and
# without one (a browser) with no file under any path. The module uses no file of the C library
# and nothing in it prints, so it imports no system call, emscripten's or WASI's: the package does
# not depend on which calls a C reader makes, nor on one emscripten's names for them, and
# FILESYSTEM=0 leaves emscripten's file emulation out.
#
# Memory: the module's memory grows on demand up to 4 GiB, all that 32-bit addresses reach. The
# memory budget (index/memory_budget.cpp) asks sysconf for the physical pages, which emscripten
# answers with that maximum (emscripten_get_heap_max, an import the package answers), and
# getrlimit, which reports no limit there: so a load may take a quarter of 4 GiB, and a load
# beyond it is refused before the memory is asked for, as on a 32-bit machine. (A standalone
# module would answer the memory it has at the moment, which refuses lists of a few megabytes.)
#
# The file import is the package's, not a function of emscripten's JavaScript: emscripten's link
# stops on a function that none of its JavaScript libraries defines, so this one-line library
# names it (the JavaScript made from it is not shipped). The import keeps its own module name,
# "lexfind", which the attribute on its declaration gives.
set(lexfind_wasm_imports ${CMAKE_CURRENT_BINARY_DIR}/lexfind-wasm-imports.js)
file(WRITE ${lexfind_wasm_imports}
  "mergeInto(LibraryManager.library, { read_file: function () {} });\n")
add_executable(lexfind_wasm
  api/exports.cpp
  api/library_state.cpp
  api/lexfind_api.cpp)
set_target_properties(lexfind_wasm PROPERTIES OUTPUT_NAME lexfind)
target_link_libraries(lexfind_wasm PRIVATE lexfind_faces)
target_compile_definitions(lexfind_wasm PRIVATE LEXFIND_BUILDING)
target_link_options(lexfind_wasm PRIVATE
  --no-entry
  "SHELL:-s EXPORTED_FUNCTIONS=@${CMAKE_CURRENT_SOURCE_DIR}/cmake/lexfind-wasm.exports"
  "SHELL:-s DECLARE_ASM_MODULE_EXPORTS=0"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s MAXIMUM_MEMORY=4GB"
  "SHELL:-s ABORTING_MALLOC=0"
  "SHELL:-s FILESYSTEM=0"
  "SHELL:-s WASM_BIGINT=1"
  "SHELL:--js-library ${lexfind_wasm_imports}"
  $<$<CONFIG:Release>:-O3>)
set_target_properties(lexfind_wasm PROPERTIES
  LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/lexfind-wasm.exports)
