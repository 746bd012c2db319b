# Each layer of src/ is one static library. A layer sees only its own
# headers and those of the layers its LOWER names: its include root is a
# folder in the build tree holding links to exactly those source folders,
# and it links the layers below it for their code only, not their include
# roots, so an include of a folder it does not name fails to compile
# instead of quietly working. What links a layer (the library, tests,
# benchmarks) sees everything the layer's headers need.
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
  set_property(TARGET ${target} PROPERTY VELKO_LAYER ${folder})
  foreach(lib IN LISTS arg_LINK)
    set(lower_layer NOTFOUND)
    if(TARGET ${lib})
      get_target_property(lower_layer ${lib} VELKO_LAYER)
    endif()
    if(lower_layer)
      target_link_libraries(${target} PRIVATE $<LINK_ONLY:${lib}> INTERFACE ${lib})
    else()
      target_link_libraries(${target} PUBLIC ${lib})
    endif()
  endforeach()
  target_link_libraries(${target} PRIVATE velko_warnings)
endfunction()

# Makes the include root of <target> that shows the given folders of src/,
# and returns its path in <out>.
function(velko_layer_root out target)
  set(root ${PROJECT_BINARY_DIR}/layers/${target})
  # A link left from an earlier configuration with a longer list goes
  # (the link only: file(REMOVE) does not follow it).
  file(GLOB links ${root}/* ${root}/toolkit/*)
  foreach(link IN LISTS links)
    file(RELATIVE_PATH shown ${root} ${link})
    if(IS_SYMLINK ${link} AND NOT shown IN_LIST ARGN)
      file(REMOVE ${link})
    endif()
  endforeach()
  foreach(visible IN LISTS ARGN)
    get_filename_component(parent ${root}/${visible} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${root}/${visible})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${visible} ${root}/${visible} SYMBOLIC)
    endif()
  endforeach()
  set(${out} ${root} PARENT_SCOPE)
endfunction()
