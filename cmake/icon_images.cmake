# The program's icon is a frame of the demo itself: a renderer draws it,
# and ImageMagick cuts the square around the cube and scales it to each
# size. -strip leaves out the time stamps, so a rebuild makes the same
# files.
find_program(KYTCUBE_CONVERT convert)
if(NOT KYTCUBE_CONVERT)
  message(FATAL_ERROR "The icon is made with ImageMagick's convert: install Debian's imagemagick")
endif()

# kytcube_icon_images(RENDERER RENDERER_TARGET IMAGES SIZE...): the icon at
# each SIZE, as icons/SIZExSIZE/kytcube.png in the build folder, drawn by
# the program RENDERER that the target RENDERER_TARGET makes. Their paths
# go into the variable IMAGES.
function(kytcube_icon_images renderer renderer_target images)
  set(icon_dir ${PROJECT_BINARY_DIR}/icons)
  add_custom_command(OUTPUT ${icon_dir}/frame.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
    COMMAND ${renderer} --frame 30 --mouse 200,80 --scale 3 --out ${icon_dir}/frame.png
    DEPENDS ${renderer_target}
    COMMENT "Drawing the icon's frame")
  set(files "")
  foreach(size ${ARGN})
    set(icon ${icon_dir}/${size}x${size}/kytcube.png)
    add_custom_command(OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}/${size}x${size}
      COMMAND ${KYTCUBE_CONVERT} ${icon_dir}/frame.png -crop 300x300+320+215 +repage
              -resize ${size}x${size} -strip ${icon}
      DEPENDS ${icon_dir}/frame.png)
    list(APPEND files ${icon})
  endforeach()
  set(${images} ${files} PARENT_SCOPE)
endfunction()
