# One GoogleTest executable and its CTest entries:
#
#   velko_test(<name> SOURCES <file>... [LINK <target>...] [OWN_MAIN] [FIXTURES]
#              [DEFINES <definition>...] [INCLUDES <folder>...] [DEPENDS <target>...]
#              [ENVIRONMENT <var=value>] [TIMEOUT <seconds>] [DISCOVERY_TIMEOUT <seconds>]
#              [TEST_PREFIX <prefix>] [NO_CTEST])
#
# LINK        libraries beside velko_warnings and GoogleTest (GTest::gtest_main,
#             or GTest::gtest with OWN_MAIN for a test that has its own main).
# FIXTURES    the test reads the shared fixture files (VELKO_FIXTURES).
# DEFINES, INCLUDES, DEPENDS: private compile definitions and include
#             folders, and targets to build first (a program the test runs).
# ENVIRONMENT, TIMEOUT: of each CTest entry (TIMEOUT on Linux only: on
#             Windows the entry runs the whole executable and has 600 s).
#             GoogleTest's discovery passes no lists through: one variable.
# TEST_PREFIX before each case's name on Linux (one suite built for several
#             toolkits: "qt.", "headless.").
# Every entry carries the test's folder under tests/ as its label, so
# `ctest -L dialog` runs one folder.
# NO_CTEST    built only: a script runs it (tests/e2e/windows_dialog.sh).
#
# On Linux each test case is one CTest entry (gtest_discover_tests). On
# Windows the executable runs under wine (CMAKE_CROSSCOMPILING_EMULATOR),
# and a wine process takes seconds to start: one entry a whole executable,
# compiled with the POSIX helpers of the fixtures for the Windows C runtime.

function(velko_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "OWN_MAIN;FIXTURES;NO_CTEST"
    "ENVIRONMENT;TIMEOUT;DISCOVERY_TIMEOUT;TEST_PREFIX" "SOURCES;LINK;DEFINES;INCLUDES;DEPENDS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "velko_test(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(arg_OWN_MAIN)
    set(gtest GTest::gtest)
  else()
    set(gtest GTest::gtest_main)
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LINK} ${gtest} velko_warnings)
  target_include_directories(${name} PRIVATE ${arg_INCLUDES})
  target_compile_definitions(${name} PRIVATE ${arg_DEFINES})
  if(arg_FIXTURES)
    target_compile_definitions(${name} PRIVATE VELKO_FIXTURES="${VELKO_FIXTURES}")
  endif()
  if(arg_DEPENDS)
    add_dependencies(${name} ${arg_DEPENDS})
  endif()
  if(WIN32)
    target_compile_options(${name} PRIVATE -include ${VELKO_TEST_COMPAT}/win32_compat.h)
    target_include_directories(${name} SYSTEM PRIVATE ${VELKO_TEST_COMPAT})
    target_link_libraries(${name} PRIVATE psapi)
  endif()
  if(arg_NO_CTEST)
    return()
  endif()

  file(RELATIVE_PATH label ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  if(WIN32)
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES TIMEOUT 600 LABELS ${label})
    if(arg_ENVIRONMENT)
      set_tests_properties(${name} PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
    endif()
  else()
    set(properties LABELS ${label})
    if(arg_ENVIRONMENT)
      list(APPEND properties ENVIRONMENT "${arg_ENVIRONMENT}")
    endif()
    if(arg_TIMEOUT)
      list(APPEND properties TIMEOUT ${arg_TIMEOUT})
    endif()
    set(discovery)
    if(arg_DISCOVERY_TIMEOUT)
      set(discovery DISCOVERY_TIMEOUT ${arg_DISCOVERY_TIMEOUT})
    endif()
    if(arg_TEST_PREFIX)
      list(APPEND discovery TEST_PREFIX ${arg_TEST_PREFIX})
    endif()
    gtest_discover_tests(${name} ${discovery} PROPERTIES ${properties})
  endif()
endfunction()
