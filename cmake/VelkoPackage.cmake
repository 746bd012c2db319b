# What a host's developers receive, made by CPack (cpack in the build folder):
#   Windows: VelkoCustmLib-<version>-win32.zip / -win64.zip, the install tree
#            (bin: DLL and velko-settings.exe, stripped, their .debug files
#            beside; lib: both import libraries and the .def; include;
#            share/doc).
#   Linux:   velkocustmlib_<version>_<arch>.deb (library, header, CMake and
#            pkg-config files, velko-settings and its man page) and
#            velkocustmlib-dbg_<version>_<arch>.deb (the debug files), for
#            the prefix /usr.
set(CPACK_PACKAGE_NAME VelkoCustmLib)
set(CPACK_PACKAGE_VENDOR "VelkoCustmLib developers")
set(CPACK_PACKAGE_CONTACT "VelkoCustmLib developers <velkocustmlib@example.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CHECKSUM SHA256)

if(WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "customisation dialog of an image viewer's property pages and directory lists")
  set(CPACK_GENERATOR ZIP)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(CPACK_PACKAGE_FILE_NAME VelkoCustmLib-${PROJECT_VERSION}-win32)
  else()
    set(CPACK_PACKAGE_FILE_NAME VelkoCustmLib-${PROJECT_VERSION}-win64)
  endif()
else()
  # The summary of each package is the first line of its description.
  # Debian keeps a package's documents in /usr/share/doc/<package>.
  set(deb_name velkocustmlib)
  set(deb_docs ${PROJECT_BINARY_DIR}/packaging)
  velko_doc_file(${deb_docs}/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/debian/changelog gzip)
  foreach(package ${deb_name} ${deb_name}-dbg)
    if(package STREQUAL deb_name)
      set(component main)
    else()
      set(component debug)
    endif()
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${deb_docs}/changelog.gz
      DESTINATION share/doc/${package} COMPONENT ${component})
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION share/doc/${deb_name})

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL main debug)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "")
  set(CPACK_DEBIAN_MAIN_PACKAGE_NAME ${deb_name})
  set(CPACK_DEBIAN_MAIN_PACKAGE_SECTION libs)
  # ldconfig runs once at the end of a dpkg run, not per package (CPack's
  # own scripts call it too).
  set(CPACK_DEBIAN_MAIN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/debian/triggers)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  set(CPACK_DEBIAN_MAIN_DESCRIPTION "customisation dialog of an image viewer's property pages
VelkoCustmLib shows one modal dialog in which a CT image viewer's users
edit the image-property pages, the unused items and the directory list
columns; OK saves three Shift-JIS INI files that the viewer reads.

This package holds the shared library libVelkoCustmLib.so.1 (Qt 6
window), its C header, CMake and pkg-config files, and velko-settings,
which checks, migrates, shows and resets the settings files.")
  set(CPACK_DEBIAN_DEBUG_PACKAGE_NAME ${deb_name}-dbg)
  set(CPACK_DEBIAN_DEBUG_PACKAGE_SECTION debug)
  set(CPACK_DEBIAN_DEBUG_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_DEBUG_PACKAGE_DEPENDS "${deb_name} (= ${PROJECT_VERSION})")
  set(CPACK_DEBIAN_DEBUG_DESCRIPTION "debug information of VelkoCustmLib
The separate debug files of libVelkoCustmLib.so.1 and velko-settings,
in /usr/lib/debug/.build-id, where a debugger finds them by the binaries'
build IDs.")
endif()
include(CPack)
