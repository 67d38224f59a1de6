# Run by CPack once the files are staged, before it packs them: CPack makes
# the staging folders, such as the package's /usr, with the umask's cut of
# the usual mode, and a package built under umask 077 would install 0700
# folders. Everything staged is the package's own, so every folder is
# given the mode that Debian expects (set in install_rules.cmake).
file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(path IN LISTS staged)
  if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
    file(CHMOD "${path}" DIRECTORY_PERMISSIONS ${CPACK_KYTCUBE_FOLDER_PERMISSIONS})
  endif()
endforeach()
