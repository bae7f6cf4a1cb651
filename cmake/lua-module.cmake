# The Lua module of packaging/lua: lexfind.so (require("lexfind")), built when LEXFIND_LUA is on,
# against the lua.h in LUA_INCLUDE_DIR (Lua 5.1 to 5.4, or LuaJIT's), into <build>/lua/. The
# handle-based interface and the core are linked into the module itself (lexfind::api_static), so
# that it needs no liblexfind_api.so beside it and no run-time search path: the rock installs one
# file. It exports luaopen_lexfind and nothing else, and takes Lua's own functions from the
# interpreter that loads it (linked against liblua, it would bring a second Lua into the process).
# packaging/lua/lexfind-<version>.rockspec builds it.
option(LEXFIND_LUA "Build the Lua module (packaging/lua); needs LUA_INCLUDE_DIR" OFF)
if(LEXFIND_LUA)
  set(LUA_INCLUDE_DIR "" CACHE PATH "The folder of the lua.h the Lua module is built against")
  if(NOT EXISTS "${LUA_INCLUDE_DIR}/lua.h")
    message(FATAL_ERROR "LEXFIND_LUA: LUA_INCLUDE_DIR (\"${LUA_INCLUDE_DIR}\") holds no lua.h; "
      "name the folder of the Lua headers, such as /usr/include/lua5.4")
  endif()
  if(WIN32 OR APPLE)
    # Both link a module against the Lua library itself, which this build does not look for.
    message(FATAL_ERROR "LEXFIND_LUA: the Lua module is built for Linux only")
  endif()
  enable_language(C)
  add_library(lexfind_lua MODULE packaging/lua/lexfind_lua.c)
  target_include_directories(lexfind_lua PRIVATE ${LUA_INCLUDE_DIR})
  target_link_libraries(lexfind_lua PRIVATE lexfind::api_static)
  target_link_options(lexfind_lua PRIVATE
    "LINKER:--version-script=${CMAKE_CURRENT_SOURCE_DIR}/packaging/lua/lexfind_lua.map")
  set_target_properties(lexfind_lua PROPERTIES
    PREFIX ""
    OUTPUT_NAME lexfind
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/lua
    C_STANDARD 99
    C_STANDARD_REQUIRED ON
    C_EXTENSIONS OFF
    C_VISIBILITY_PRESET hidden
    LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/lua/lexfind_lua.map)
endif()
