# cmake/wasm-module.cmake: lexfind.wasm, the WebAssembly module of the npm package, built through
# cmake/wasm.cmake. It holds the core and both C faces, from the same sources as the native
# libraries: the handle-based interface (include/lexfind_api.h) and the four exports (include/lexfind.h),
# with malloc and free for the bytes a caller passes in. Its export list is
# cmake/lexfind-wasm.exports.
#
# The module is used through packaging/npm/, which instantiates it with its own imports (memory
# growth, and the file calls of a load from a path, answered through Node's fs where there is
# one), so the JavaScript that emscripten writes beside it is not shipped: it is one more copy of
# the loading for every environment, and emscripten 3.1.6's fails in Node.js 18 and later, which
# have a fetch that does not take a file path. That is why the export
# and import names are kept whole (DECLARE_ASM_MODULE_EXPORTS=0): the package binds them by name.
#
# Memory: the module's memory grows on demand up to 4 GiB, all that 32-bit addresses reach. The
# memory budget (index/memory_budget.cpp) asks sysconf for the physical pages, which emscripten
# answers with that maximum (emscripten_get_heap_max, an import the package answers), and
# getrlimit, which reports no limit there: so a load may take a quarter of 4 GiB, and a load
# beyond it is refused before the memory is asked for, as on a 32-bit machine. (A standalone
# module would answer the memory it has at the moment, which refuses lists of a few megabytes.)
# The file import (index/word_file_wasm.cpp) is the package's, not a function of emscripten's
# JavaScript: its link stops on a function that none of its JavaScript libraries defines, so this
# one-line library names it, and the JavaScript made from it is not shipped anyway.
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
