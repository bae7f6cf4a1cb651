# cmake/package.cmake: gathers the five builds under build/ into dist/lexfind-<version>.zip, each
# with its three libraries (lexfind, the four exports; lexfind_api, the handle-based interface;
# lexfind_query, its queries by list number for hosts that pass doubles and strings): beside
# each DLL the import library for the Microsoft linker and the export list it was made from, beside
# each Linux library the command-line host and a sample word list to search with --words,
# with the list's copyright notice; the header, the licence, the docs, the changelog and the host
# samples.
#   cmake -DROOT=<source folder> -DVERSION=<version> -P cmake/package.cmake
# The lexfind_dist target of the native build runs it; scripts/package makes the builds first.
set(name lexfind-${VERSION})
set(stage_root ${ROOT}/build/package)
set(stage ${stage_root}/${name})
string(REGEX MATCH "^[0-9]+" major ${VERSION})

# folder in the archive | file [| strip: a program or library, shipped without its symbol table
# and debug sections | debug: a static library, shipped without its debug sections, its symbols
# kept for the link]. A file that is a symbolic link goes in as the file it names.
set(contents
  "windows-x86|build/win-x86/lexfind.dll|strip"
  "windows-x86|build/win-x86/lexfind.lib"
  "windows-x86|cmake/lexfind.def"
  "windows-x86|build/win-x86/lexfind_api.dll|strip"
  "windows-x86|build/win-x86/lexfind_api.lib"
  "windows-x86|cmake/lexfind_api.def"
  "windows-x86|build/win-x86/lexfind_query.dll|strip"
  "windows-x86|build/win-x86/lexfind_query.lib"
  "windows-x86|cmake/lexfind_query.def"
  "windows-x86|build/win-x86/liblexfind.a|debug"
  "windows-x86|build/win-x86/liblexfind_api.a|debug"
  "windows-x64|build/win-x64/lexfind.dll|strip"
  "windows-x64|build/win-x64/lexfind.lib"
  "windows-x64|cmake/lexfind.def"
  "windows-x64|build/win-x64/lexfind_api.dll|strip"
  "windows-x64|build/win-x64/lexfind_api.lib"
  "windows-x64|cmake/lexfind_api.def"
  "windows-x64|build/win-x64/lexfind_query.dll|strip"
  "windows-x64|build/win-x64/lexfind_query.lib"
  "windows-x64|cmake/lexfind_query.def"
  "windows-x64|build/win-x64/liblexfind.a|debug"
  "windows-x64|build/win-x64/liblexfind_api.a|debug"
  "linux-x64|build/linux-x64/liblexfind.so|strip"
  "linux-x64|build/linux-x64/liblexfind_api.so|strip"
  "linux-x64|build/linux-x64/liblexfind_query.so|strip"
  "linux-x64|build/linux-x64/liblexfind.a|debug"
  "linux-x64|build/linux-x64/liblexfind_api.a|debug"
  "linux-x64|build/linux-x64/lexfind|strip"
  "linux-x64|data/words-sample.txt"
  "linux-x64|data/words-sample.COPYRIGHT"
  "linux-x86|build/linux-x86/liblexfind.so|strip"
  "linux-x86|build/linux-x86/liblexfind_api.so|strip"
  "linux-x86|build/linux-x86/liblexfind_query.so|strip"
  "linux-x86|build/linux-x86/liblexfind.a|debug"
  "linux-x86|build/linux-x86/liblexfind_api.a|debug"
  "linux-x86|build/linux-x86/lexfind|strip"
  "linux-x86|data/words-sample.txt"
  "linux-x86|data/words-sample.COPYRIGHT"
  "linux-arm64|build/linux-arm64/liblexfind.so|strip"
  "linux-arm64|build/linux-arm64/liblexfind_api.so|strip"
  "linux-arm64|build/linux-arm64/liblexfind_query.so|strip"
  "linux-arm64|build/linux-arm64/liblexfind.a|debug"
  "linux-arm64|build/linux-arm64/liblexfind_api.a|debug"
  "linux-arm64|build/linux-arm64/lexfind|strip"
  "linux-arm64|data/words-sample.txt"
  "linux-arm64|data/words-sample.COPYRIGHT"
  "include|include/lexfind.h"
  "include|include/lexfind_api.h"
  "include|include/lexfind_query.h"
  "include|include/lexfind_export.h"
  "include|include/lexfind.hpp"
  "docs|docs/host-integration.md"
  "examples/c|examples/c/lexfind_host.c"
  "examples/csharp|examples/csharp/LexfindHost.cs"
  "examples/python|examples/python/lexfind.py"
  "examples/lua|examples/lua/lexfind_host.lua"
  "examples/javascript|examples/javascript/lexfind.js"
  ".|LICENSE"
  ".|README.md"
  ".|CHANGELOG.md")

# Symbolic links: folder | link | the file it names. A program linked against liblexfind.so asks
# for its SONAME at run time; hosts load liblexfind.so itself, which stays a file.
set(links
  "linux-x64|liblexfind.so.${major}|liblexfind.so"
  "linux-x64|liblexfind_api.so.${major}|liblexfind_api.so"
  "linux-x64|liblexfind_query.so.${major}|liblexfind_query.so"
  "linux-x86|liblexfind.so.${major}|liblexfind.so"
  "linux-x86|liblexfind_api.so.${major}|liblexfind_api.so"
  "linux-x86|liblexfind_query.so.${major}|liblexfind_query.so"
  "linux-arm64|liblexfind.so.${major}|liblexfind.so"
  "linux-arm64|liblexfind_api.so.${major}|liblexfind_api.so"
  "linux-arm64|liblexfind_query.so.${major}|liblexfind_query.so")

# binutils' strip reads x86 ELF and PE alike; the ARM files take the aarch64 binutils' own.
find_program(strip NAMES strip)
find_program(strip_arm64 NAMES aarch64-linux-gnu-strip)
if(NOT strip OR NOT strip_arm64)
  message(FATAL_ERROR "strip or aarch64-linux-gnu-strip not found (binutils, "
    "binutils-aarch64-linux-gnu)")
endif()

file(REMOVE_RECURSE ${stage_root})
foreach(entry IN LISTS contents)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 folder)
  list(GET entry 1 source)
  if(NOT EXISTS ${ROOT}/${source})
    message(FATAL_ERROR "${source} is missing (scripts/package makes the builds)")
  endif()
  get_filename_component(file_name ${source} NAME)
  set(staged ${stage}/${folder}/${file_name})
  configure_file(${ROOT}/${source} ${staged} COPYONLY)
  if(entry MATCHES ";(strip|debug)$")
    if(folder STREQUAL "linux-arm64")
      set(strip_tool ${strip_arm64})
    else()
      set(strip_tool ${strip})
    endif()
    if(entry MATCHES ";strip$")
      set(strip_what --strip-all)
    else()
      set(strip_what --strip-debug)
    endif()
    execute_process(COMMAND ${strip_tool} ${strip_what} ${staged} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "cannot strip ${source}")
    endif()
  endif()
endforeach()
foreach(entry IN LISTS links)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 folder)
  list(GET entry 1 link)
  list(GET entry 2 target)
  file(CREATE_LINK ${target} ${stage}/${folder}/${link} SYMBOLIC)
endforeach()

file(MAKE_DIRECTORY ${ROOT}/dist)
file(REMOVE ${ROOT}/dist/${name}.zip)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar cf ${ROOT}/dist/${name}.zip --format=zip ${name}
  WORKING_DIRECTORY ${stage_root}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot write dist/${name}.zip")
endif()
message(STATUS "dist/${name}.zip")
