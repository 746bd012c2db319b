# velko_doc_file(OUT IN FORMAT gzip|text): a custom command making OUT from IN
# with VelkoDocFile.cmake, built with the target "all".
function(velko_doc_file out in format)
  get_filename_component(name ${out} NAME)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${in} -DOUT=${out} -DFORMAT=${format}
            -P ${PROJECT_SOURCE_DIR}/cmake/VelkoDocFile.cmake
    DEPENDS ${in} ${PROJECT_SOURCE_DIR}/cmake/VelkoDocFile.cmake
    VERBATIM)
  string(MAKE_C_IDENTIFIER ${name} id)
  add_custom_target(doc_${id} ALL DEPENDS ${out})
endfunction()

# velko_install_man_page(PAGE.1): man1/PAGE.1.gz on Linux; on Windows the
# page as text in share/doc/VelkoCustmLib/PAGE.txt.
function(velko_install_man_page page)
  get_filename_component(name ${page} NAME)
  get_filename_component(stem ${page} NAME_WE)
  if(WIN32)
    velko_doc_file(${CMAKE_CURRENT_BINARY_DIR}/${stem}.txt ${page} text)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${stem}.txt DESTINATION ${CMAKE_INSTALL_DOCDIR})
  else()
    velko_doc_file(${CMAKE_CURRENT_BINARY_DIR}/${name}.gz ${page} gzip)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endfunction()
