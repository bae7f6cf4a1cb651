# cmake/install.cmake: what `cmake --install` puts under the prefix (included by CMakeLists.txt):
#   include/lexfind.h, include/lexfind_api.h, include/lexfind_export.h
#   lib/liblexfind.so.<version>, liblexfind.so.<major>, liblexfind.so (Windows: bin/lexfind.dll and
#     lib/liblexfind.dll.a), and the same of lexfind_api
#   lib/cmake/lexfind/: the package find_package(lexfind) reads, targets lexfind::lexfind (the four
#     exports) and lexfind::api (the handle-based interface)
#   lib/pkgconfig/lexfind.pc and lexfind-api.pc
# (lib is CMAKE_INSTALL_LIBDIR.) `cmake --install <build> --strip` leaves out the symbols.
include(CMakePackageConfigHelpers)
set(lexfind_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/lexfind)

install(TARGETS lexfind lexfind_api EXPORT lexfind_targets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/lexfind.h ${PROJECT_SOURCE_DIR}/include/lexfind_api.h
  ${PROJECT_SOURCE_DIR}/include/lexfind_export.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
set_target_properties(lexfind_api PROPERTIES EXPORT_NAME api)
install(EXPORT lexfind_targets NAMESPACE lexfind:: FILE lexfind-targets.cmake
  DESTINATION ${lexfind_cmake_dir})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/lexfind-config.cmake.in
  ${PROJECT_BINARY_DIR}/lexfind-config.cmake INSTALL_DESTINATION ${lexfind_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/lexfind-config-version.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/lexfind-config.cmake
  ${PROJECT_BINARY_DIR}/lexfind-config-version.cmake DESTINATION ${lexfind_cmake_dir})

# The .pc names its prefix from where it lies, so that `cmake --install --prefix` anywhere works.
file(RELATIVE_PATH lexfind_pc_to_prefix /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" lexfind_pc_to_prefix ${lexfind_pc_to_prefix})
foreach(pc lexfind:lexfind lexfind-api:lexfind_api)
  string(REPLACE ":" ";" pc ${pc})
  list(GET pc 0 LEXFIND_PC_NAME)
  list(GET pc 1 LEXFIND_PC_LIBRARY)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/lexfind.pc.in ${PROJECT_BINARY_DIR}/${LEXFIND_PC_NAME}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${LEXFIND_PC_NAME}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
