# What `cmake --install` puts under the prefix, and the packages CPack makes
# of it: on Linux a .deb, for Windows a zip of the two programs.
include(GNUInstallDirs)

# The same directory modes in a package whatever the umask of the build.
set(folder_permissions OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${folder_permissions})

# cmake --install makes a missing folder with the mode above less the
# umask, so under umask 077 a package's /usr would be 0700. The folders
# that are missing when the install starts are noted here, and given the
# mode after the last file is in; folders that were there, such as a
# group's own /usr/local/share, keep theirs.
# The icon theme's sizes, each drawn, installed and its folder noted.
set(icon_sizes 16 22 24 32 48 64 128 256)
if(WIN32)
  set(install_folders .)
else()
  set(install_folders ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_DATADIR}/applications ${CMAKE_INSTALL_MANDIR}/man1
                      ${CMAKE_INSTALL_MANDIR}/man6 ${CMAKE_INSTALL_DOCDIR})
  foreach(size ${icon_sizes})
    list(APPEND install_folders ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()
install(CODE "
  set(kytcube_made_folders \"\")
  foreach(folder ${install_folders})
    set(path \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${folder}\")
    while(NOT EXISTS \"\${path}\" AND NOT path STREQUAL \"\")
      list(APPEND kytcube_made_folders \"\${path}\")
      get_filename_component(path \"\${path}\" DIRECTORY)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES kytcube_made_folders)")

if(WIN32)
  # One folder named with the version, so that extracting the zip gives one
  # folder; its texts have Windows' line ends, which Notepad before Windows
  # 10 1809 needs to show more than one line.
  set(windows_folder kytcube-${PROJECT_VERSION})
  install(TARGETS kytcube kytcube-render RUNTIME DESTINATION ${windows_folder})
  set(VERSION ${PROJECT_VERSION})
  configure_file(tools/install/README-windows.txt ${PROJECT_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(LICENSE ${PROJECT_BINARY_DIR}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt ${PROJECT_BINARY_DIR}/LICENSE.txt DESTINATION ${windows_folder})
else()
  install(TARGETS kytcube kytcube-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES tools/install/kytcube.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

  # The icon in each of the theme's sizes.
  include(cmake/icons.cmake)
  kytcube_draw_icons(${PROJECT_BINARY_DIR}/icons kytcube-render kytcube-render icon_files ${icon_sizes})
  foreach(size icon IN ZIP_LISTS icon_sizes icon_files)
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()

  # Man pages carry the version and are installed compressed, as Debian's
  # are; gzip -n keeps the time stamp out.
  set(man_files "")
  set(VERSION ${PROJECT_VERSION})
  foreach(page kytcube.6 kytcube-render.1)
    string(REGEX REPLACE ".*\\." "" section ${page})
    configure_file(docs/man/${page} ${PROJECT_BINARY_DIR}/man/${page} @ONLY)
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/man/${page}.gz
      COMMAND gzip -9n -c ${PROJECT_BINARY_DIR}/man/${page} > ${PROJECT_BINARY_DIR}/man/${page}.gz
      DEPENDS ${PROJECT_BINARY_DIR}/man/${page})
    list(APPEND man_files ${PROJECT_BINARY_DIR}/man/${page}.gz)
    install(FILES ${PROJECT_BINARY_DIR}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  endforeach()

  # Debian wants a copyright file and a compressed change log beside them.
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/doc/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/doc
    COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/tools/install/changelog > ${PROJECT_BINARY_DIR}/doc/changelog.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/install/changelog)
  install(FILES tools/install/copyright ${PROJECT_BINARY_DIR}/doc/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})

  add_custom_target(kytcube_install_files ALL DEPENDS ${icon_files} ${man_files} ${PROJECT_BINARY_DIR}/doc/changelog.gz)
endif()
install(CODE "
  foreach(folder IN LISTS kytcube_made_folders)
    file(CHMOD \"\${folder}\" DIRECTORY_PERMISSIONS ${folder_permissions})
  endforeach()")

set(CPACK_PACKAGE_NAME kytcube)
set(CPACK_PACKAGE_VENDOR "kytcube developers")
# The project maintains its own package, but has no mail address of its
# own yet: .invalid is the top-level domain reserved never to resolve, so
# the address is a placeholder no one can mistake for a real one, and still
# a well-formed one, as lintian wants. It is written the same way in
# tools/install/changelog and tools/install/copyright.
set(CPACK_PACKAGE_CONTACT "kytcube developers <maintainers@kytcube.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "green wireframe cube among stars, drawn in software")
set(CPACK_PACKAGE_DESCRIPTION "kytcube draws every frame itself into a 320 x 240 image: a green
wireframe cube inside two clouds of star points, turned by the mouse and
by time, with four labels in a bitmap font. OpenGL only magnifies the
image and shows it in a borderless window. kytcube-render writes the same
frames as images without a window.")
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package_folder_modes.cmake)
set(CPACK_KYTCUBE_FOLDER_PERMISSIONS ${folder_permissions})
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows-x86)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The libraries the programs link, as dpkg-shlibdeps finds them.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
