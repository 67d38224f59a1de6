# The Windows programs' resources, compiled by windres: a version resource
# for Explorer's Details tab, a manifest (DPI awareness, the supported
# versions, long paths), and for kytcube.exe the file's icon. The window
# class keeps the stock icon the program registers.
enable_language(RC)

# The copyright line is the licence's own.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE KYTCUBE_RC_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
string(REPLACE "." "," KYTCUBE_RC_VERSION_COMMAS "${PROJECT_VERSION}.0")
set(KYTCUBE_RC_VERSION_DOTS "${PROJECT_VERSION}.0")

# The icon is drawn as the .deb's are. A cross build's own renderer runs
# only on Windows, so it draws the frame with a renderer built for this
# machine, built as the default preset builds it. The 256-pixel image goes
# into the .ico as PNG, as Windows expects; the smaller ones as bitmaps,
# which every version reads.
if(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  set(host_dir ${PROJECT_BINARY_DIR}/host-renderer)
  ExternalProject_Add(kytcube_host_renderer
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${host_dir}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKYTCUBE_BUILD_TESTS=OFF -DKYTCUBE_BUILD_BENCH=OFF
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${host_dir} --target kytcube-render
    BUILD_BYPRODUCTS ${host_dir}/kytcube-render
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
  set(icon_renderer ${host_dir}/kytcube-render)
  set(icon_renderer_target kytcube_host_renderer)
else()
  set(icon_renderer $<TARGET_FILE:kytcube-render>)
  set(icon_renderer_target kytcube-render)
endif()
include(cmake/icons.cmake)
kytcube_draw_icons(${PROJECT_BINARY_DIR}/icons ${icon_renderer} ${icon_renderer_target} icon_files 16 24 32 48 256)
list(POP_BACK icon_files icon_png)
set(icon_dir ${PROJECT_BINARY_DIR}/icons)

# ImageMagick writes every size as a bitmap; a script of ours adds the PNG.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(OUTPUT ${icon_dir}/kytcube.ico
  COMMAND ${KYTCUBE_CONVERT} ${icon_files} ${icon_dir}/bitmaps.ico
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/windows/icon_with_png.py ${icon_dir}/bitmaps.ico
          ${icon_png} ${icon_dir}/kytcube.ico
  DEPENDS ${icon_files} ${icon_png} ${PROJECT_SOURCE_DIR}/tools/windows/icon_with_png.py
  COMMENT "Making the icon of kytcube.exe")
add_custom_target(kytcube_icon DEPENDS ${icon_dir}/kytcube.ico)

# kytcube_windows_resources(TARGET DESCRIPTION [ICON]): the resources of
# TARGET's .exe, with the icon when ICON is given.
function(kytcube_windows_resources target description)
  set(KYTCUBE_RC_NAME ${target})
  set(KYTCUBE_RC_FILE ${target}.exe)
  set(KYTCUBE_RC_DESCRIPTION ${description})
  set(KYTCUBE_RC_MANIFEST ${PROJECT_BINARY_DIR}/resources/${target}.manifest)
  set(KYTCUBE_RC_ICON "")
  if(ARGC GREATER 2)
    set(KYTCUBE_RC_ICON "1 ICON \"${ARGV2}\"")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/tools/windows/program.manifest.in ${KYTCUBE_RC_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/tools/windows/program.rc.in
                 ${PROJECT_BINARY_DIR}/resources/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${PROJECT_BINARY_DIR}/resources/${target}.rc)
  # windres reads the manifest and the icon itself: CMake sees neither.
  set_property(SOURCE ${PROJECT_BINARY_DIR}/resources/${target}.rc TARGET_DIRECTORY ${target} APPEND
               PROPERTY OBJECT_DEPENDS
               ${KYTCUBE_RC_MANIFEST} ${ARGN})
endfunction()

kytcube_windows_resources(kytcube "kytcube, a wireframe cube among stars drawn in software" ${icon_dir}/kytcube.ico)
add_dependencies(kytcube kytcube_icon)
kytcube_windows_resources(kytcube-render "kytcube-render, frames of kytcube as image files")
