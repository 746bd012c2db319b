# Tests of the Windows build: GoogleTest compiled from the sources Debian
# ships (package googletest), and every test executable run once through
# wine (CMAKE_CROSSCOMPILING_EMULATOR). A wine process takes seconds to
# start, so CTest gets one entry per executable, not one per test case.

set(VELKO_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources built for the Windows tests")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(${VELKO_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# POSIX helpers the test fixtures use, for the Windows C runtime.
set(VELKO_TEST_COMPAT ${PROJECT_SOURCE_DIR}/tests/win32)

# Replaces GoogleTest's per-case discovery: one test per executable, run in
# its own folder of the build tree.
function(gtest_discover_tests target)
  add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
  set_tests_properties(${target} PROPERTIES TIMEOUT 600)
  target_compile_options(${target} PRIVATE -include ${VELKO_TEST_COMPAT}/win32_compat.h)
  target_include_directories(${target} SYSTEM PRIVATE ${VELKO_TEST_COMPAT})
  target_link_libraries(${target} PRIVATE psapi)
endfunction()
