# cmake/install.cmake: what `cmake --install` puts under the prefix (included by CMakeLists.txt):
#   include/lexfind.h, include/lexfind_api.h, include/lexfind_query.h, include/lexfind_export.h,
#     include/lexfind.hpp (the header-only C++ layer over lexfind_api.h)
#   lib/liblexfind.so.<version>, liblexfind.so.<major>, liblexfind.so (Windows: bin/lexfind.dll and
#     lib/liblexfind.dll.a), and the same of lexfind_api and lexfind_query
#   lib/liblexfind.a and liblexfind_api.a, the static libraries (the core inside each)
#   lib/cmake/lexfind/: the package find_package(lexfind) reads, targets lexfind::lexfind (the four
#     exports), lexfind::api (the handle-based interface) and lexfind::query (its queries by list
#     number, for hosts that pass doubles and strings), and lexfind::static and
#     lexfind::api_static for the static libraries
#   lib/pkgconfig/lexfind.pc, lexfind-api.pc and lexfind-query.pc
# (lib is CMAKE_INSTALL_LIBDIR.) `cmake --install <build> --strip` leaves out the symbols.
include(CMakePackageConfigHelpers)
set(lexfind_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/lexfind)

install(TARGETS lexfind lexfind_api lexfind_query lexfind_static lexfind_api_static
  EXPORT lexfind_targets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/lexfind.h ${PROJECT_SOURCE_DIR}/include/lexfind_api.h
  ${PROJECT_SOURCE_DIR}/include/lexfind_query.h ${PROJECT_SOURCE_DIR}/include/lexfind_export.h
  ${PROJECT_SOURCE_DIR}/include/lexfind.hpp
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
set_target_properties(lexfind_api PROPERTIES EXPORT_NAME api)
set_target_properties(lexfind_query PROPERTIES EXPORT_NAME query)
set_target_properties(lexfind_static PROPERTIES EXPORT_NAME static)
set_target_properties(lexfind_api_static PROPERTIES EXPORT_NAME api_static)
install(EXPORT lexfind_targets NAMESPACE lexfind:: FILE lexfind-targets.cmake
  DESTINATION ${lexfind_cmake_dir})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/lexfind-config.cmake.in
  ${PROJECT_BINARY_DIR}/lexfind-config.cmake INSTALL_DESTINATION ${lexfind_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/lexfind-config-version.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/lexfind-config.cmake
  ${PROJECT_BINARY_DIR}/lexfind-config-version.cmake DESTINATION ${lexfind_cmake_dir})

# The .pc names its prefix from where it lies, so that `cmake --install --prefix` anywhere works,
# and, where programs find shared libraries by a run path, gives that of its libdir: a program
# linked with the flags it gives then starts, wherever the prefix is.
if(WIN32 OR APPLE)
  set(LEXFIND_PC_RPATH "")
else()
  set(LEXFIND_PC_RPATH " -Wl,-rpath,\${libdir}")
endif()
file(RELATIVE_PATH lexfind_pc_to_prefix /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" lexfind_pc_to_prefix ${lexfind_pc_to_prefix})
foreach(pc lexfind:lexfind lexfind-api:lexfind_api lexfind-query:lexfind_query)
  string(REPLACE ":" ";" pc ${pc})
  list(GET pc 0 LEXFIND_PC_NAME)
  list(GET pc 1 LEXFIND_PC_LIBRARY)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/lexfind.pc.in ${PROJECT_BINARY_DIR}/${LEXFIND_PC_NAME}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${LEXFIND_PC_NAME}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
