# Tests of the Windows build: GoogleTest compiled from the sources Debian
# ships (package googletest). velko_test (VelkoTests.cmake) runs each test
# executable once through wine.

set(VELKO_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources built for the Windows tests")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(${VELKO_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# POSIX helpers the test fixtures use, for the Windows C runtime.
set(VELKO_TEST_COMPAT ${PROJECT_SOURCE_DIR}/tests/win32)
