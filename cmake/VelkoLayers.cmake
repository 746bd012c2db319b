# Each layer of src/ is one static library. A layer sees only its own
# headers and those of the layers below it: its include root is a folder in
# the build tree holding links to exactly those source folders, so an include
# of a higher layer fails to compile instead of quietly working.
#
#   velko_layer(<target> <folder> [LOWER <folder>...] SOURCES <file>... [LINK <target>...])
#
# <folder> is relative to src/ (for example "store" or "toolkit/qt").
function(velko_layer target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "LOWER;SOURCES;LINK")
  list(TRANSFORM arg_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/src/${folder}/)
  add_library(${target} STATIC ${arg_SOURCES})
  velko_layer_root(root ${target} ${folder} ${arg_LOWER})
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${arg_LINK} PRIVATE velko_warnings)
endfunction()

# Makes the include root of <target> that shows the given folders of src/,
# and returns its path in <out>.
function(velko_layer_root out target)
  set(root ${PROJECT_BINARY_DIR}/layers/${target})
  foreach(visible IN LISTS ARGN)
    get_filename_component(parent ${root}/${visible} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${root}/${visible})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${visible} ${root}/${visible} SYMBOLIC)
    endif()
  endforeach()
  set(${out} ${root} PARENT_SCOPE)
endfunction()
