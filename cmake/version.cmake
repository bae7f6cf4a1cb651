# cmake/version.cmake: the release's version, read from the header's LEXFIND_VERSION_ lines
# (include/lexfind.h) before the project is named, so that the library's file names, its version
# resource, lexfind.pc, the CMake package, the zip and every package carry the version the header
# gives its users. Sets lexfind_version; stops when the string does not spell the three numbers.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../include/lexfind.h lexfind_version_lines
  REGEX "^#define LEXFIND_VERSION_(MAJOR|MINOR|PATCH|STRING) ")
foreach(part MAJOR MINOR PATCH STRING)
  string(REGEX MATCH "#define LEXFIND_VERSION_${part} +\"?([0-9.]+)\"?" found
    "${lexfind_version_lines}")
  if(NOT found)
    message(FATAL_ERROR "include/lexfind.h has no LEXFIND_VERSION_${part}")
  endif()
  set(lexfind_version_${part} ${CMAKE_MATCH_1})
endforeach()
set(lexfind_version
  ${lexfind_version_MAJOR}.${lexfind_version_MINOR}.${lexfind_version_PATCH})
if(NOT lexfind_version_STRING STREQUAL lexfind_version)
  message(FATAL_ERROR "include/lexfind.h: LEXFIND_VERSION_STRING is \"${lexfind_version_STRING}\", "
    "its numbers say ${lexfind_version}")
endif()
# A new version in the header configures the build again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/../include/lexfind.h)
