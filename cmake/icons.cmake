# The program's icon is a frame of the demo itself: a renderer draws it,
# and ImageMagick cuts the square around the cube and scales it to each
# size. -strip leaves out the time stamps, so a rebuild makes the same
# files.
find_program(KYTCUBE_CONVERT convert)
if(NOT KYTCUBE_CONVERT)
  message(FATAL_ERROR "The icon is made with ImageMagick's convert: install Debian's imagemagick")
endif()
# The frame every icon is cut from, the page's too: the cube turned to
# show three faces.
set(KYTCUBE_ICON_FRAME --frame 30 --mouse 200,80)

# kytcube_draw_icons(FOLDER RENDERER RENDERER_TARGET OUT_VARIABLE SIZE...):
# the commands that write FOLDER/<size>x<size>/kytcube.png for each size,
# drawn by the program RENDERER that the target RENDERER_TARGET makes (a
# cross build's own renderer cannot run here); OUT_VARIABLE gets their
# paths, in the order of the sizes.
function(kytcube_draw_icons folder renderer renderer_target out_variable)
  add_custom_command(OUTPUT ${folder}/frame.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${renderer} ${KYTCUBE_ICON_FRAME} --scale 3 --out ${folder}/frame.png
    DEPENDS ${renderer_target}
    COMMENT "Drawing the icon's frame")
  set(icons "")
  foreach(size ${ARGN})
    set(icon ${folder}/${size}x${size}/kytcube.png)
    add_custom_command(OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/${size}x${size}
      COMMAND ${KYTCUBE_CONVERT} ${folder}/frame.png -crop 300x300+320+215 +repage
              -resize ${size}x${size} -strip ${icon}
      DEPENDS ${folder}/frame.png)
    list(APPEND icons ${icon})
  endforeach()
  set(${out_variable} ${icons} PARENT_SCOPE)
endfunction()
