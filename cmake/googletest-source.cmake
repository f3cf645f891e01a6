# GoogleTest built from its sources (Debian's package googletest) in a cross build's tree, for
# the suites that the host build's tests run under Wine or node.
set(KVARIL_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
add_subdirectory(${KVARIL_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# GoogleTest's own sources are not held to the project's warnings.
foreach(t gtest gtest_main)
  target_compile_options(${t} PRIVATE -w)
endforeach()
