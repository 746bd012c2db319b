# cmake -DTOOL=nm|objdump -DFILE=binary -DKIND=exports|imports -DEXPECTED="a;b" -P check_names.cmake
# Fails unless the names are exactly EXPECTED:
#   exports  the dynamic symbols a Linux library defines (TOOL nm), or the
#            export table of a DLL (TOOL objdump);
#   imports  the symbols of the two functions an import library defines
#            for a linker (TOOL nm).
if(KIND STREQUAL "exports" AND TOOL MATCHES "objdump")
  execute_process(COMMAND ${TOOL} -p ${FILE} OUTPUT_VARIABLE out COMMAND_ERROR_IS_FATAL ANY)
  # The lines of "[Ordinal/Name Pointer] Table": "\t[   0] Name", up to an empty line.
  string(FIND "${out}" "[Ordinal/Name Pointer] Table" at)
  if(at LESS 0)
    message(FATAL_ERROR "${FILE}: no export table")
  endif()
  string(SUBSTRING "${out}" ${at} -1 out)
  string(FIND "${out}" "\n\n" end)
  string(SUBSTRING "${out}" 0 ${end} out)
  string(REGEX MATCHALL "\t\\[ *[0-9]+\\] [^\n]+" lines "${out}")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ".*\\] " "" name "${line}")
    list(APPEND names ${name})
  endforeach()
elseif(KIND STREQUAL "exports")
  execute_process(COMMAND ${TOOL} -D --defined-only ${FILE} OUTPUT_VARIABLE out COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "[^ \n]+\n" names "${out}")
  string(REGEX REPLACE "\n" "" names "${names}")
else()
  execute_process(COMMAND ${TOOL} ${FILE} OUTPUT_VARIABLE out COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL " [TI] [^ \n]*(GetVersionNo|CustomizeVelkoDisp)[^ \n]*" lines "${out}")
  string(REGEX REPLACE " [TI] " "" names "${lines}")
endif()
list(REMOVE_DUPLICATES names)
list(SORT names)
set(expected ${EXPECTED})
list(SORT expected)
if(NOT names STREQUAL expected)
  message(FATAL_ERROR "${FILE}: ${KIND} are '${names}', expected '${expected}'")
endif()
message(STATUS "${FILE}: ${KIND} ${names}")
