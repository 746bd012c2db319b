# velko_install_stripped(TARGET DESTINATION dir [DEBUG_DESTINATION dir | DEBUG_BY_BUILD_ID])
# Strips a binary that install(TARGETS) has put in DESTINATION; its debug
# information goes to a file of its own, TARGET_FILE_NAME.debug (component
# "debug"), that the installed binary names in its debug link, so a debugger
# still reads a crash address in a host. The file is installed in
# DEBUG_DESTINATION, or with DEBUG_UNDER_PREFIX where a debugger looks under
# its debug-file-directory: <prefix>/lib/debug/<prefix>/<DESTINATION>, for
# the prefix of the install (/usr for the Debian package). The build tree
# keeps the full binary. Call it after the target's install(TARGETS).
function(velko_install_stripped target)
  cmake_parse_arguments(arg "DEBUG_BY_BUILD_ID" "DESTINATION;DEBUG_DESTINATION" "" ${ARGN})
  if(NOT CMAKE_OBJCOPY)
    message(FATAL_ERROR "objcopy is needed to install ${target} with its debug information apart")
  endif()
  set(built $<TARGET_FILE:${target}>)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug ${built} ${built}.debug
    VERBATIM)
  set(debug_dir "\${CMAKE_INSTALL_PREFIX}/${arg_DESTINATION}")
  if(arg_DEBUG_DESTINATION)
    set(debug_dir "\${CMAKE_INSTALL_PREFIX}/${arg_DEBUG_DESTINATION}")
  endif()
  # The old link goes first, for an install over an earlier one.
  install(CODE "
    set(velko_installed \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${arg_DESTINATION}/$<TARGET_FILE_NAME:${target}>\")
    message(STATUS \"Stripping: \${velko_installed}\")
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --strip-unneeded --remove-section=.gnu_debuglink
      \"--add-gnu-debuglink=${built}.debug\" \"\${velko_installed}\" COMMAND_ERROR_IS_FATAL ANY)")
  if(arg_DEBUG_BY_BUILD_ID)
    if(NOT CMAKE_READELF)
      message(FATAL_ERROR "readelf is needed to install the debug file of ${target} by its build ID")
    endif()
    install(CODE "
      execute_process(COMMAND \"${CMAKE_READELF}\" -n \"${built}\" OUTPUT_VARIABLE velko_notes COMMAND_ERROR_IS_FATAL ANY)
      if(NOT velko_notes MATCHES \"Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)\")
        message(FATAL_ERROR \"${built} has no build ID\")
      endif()
      file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/lib/debug/.build-id/\${CMAKE_MATCH_1}\" TYPE FILE
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        FILES \"${built}.debug\" RENAME \"\${CMAKE_MATCH_2}.debug\")" COMPONENT debug)
  else()
    install(CODE "file(INSTALL DESTINATION \"${debug_dir}\" TYPE FILE PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
      FILES \"${built}.debug\")" COMPONENT debug)
  endif()
endfunction()
