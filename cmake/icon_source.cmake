# Writes the C++ source of the X11 layer's icon (platform/x11/x11_icon.h)
# from icon files, with ImageMagick's convert:
#   cmake -DCONVERT=... -DOUTPUT=... -DICONS="a.png|b.png" -P icon_source.cmake
string(REPLACE "|" ";" ICONS "${ICONS}")
set(items "")
set(count 0)
foreach(icon ${ICONS})
  execute_process(COMMAND ${CONVERT} ${icon} -format "%w %h" info: OUTPUT_VARIABLE size RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot read ${icon}")
  endif()
  string(REPLACE " " ";" size "${size}")
  list(GET size 0 width)
  list(GET size 1 height)
  execute_process(COMMAND ${CONVERT} ${icon} -depth 8 rgba:${OUTPUT}.rgba RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot decode ${icon}")
  endif()
  file(READ ${OUTPUT}.rgba bytes HEX)
  file(REMOVE ${OUTPUT}.rgba)
  # Each pixel's red, green, blue and alpha bytes become 0xAARRGGBB.
  string(REGEX REPLACE "(..)(..)(..)(..)" "0x\\4\\1\\2\\3u," pixels "${bytes}")
  string(APPEND items "    // ${width} x ${height}\n    ${width}u, ${height}u,\n    ${pixels}\n")
  math(EXPR count "${count} + 2 + ${width} * ${height}")
endforeach()
file(WRITE ${OUTPUT} "// Written by cmake/icon_source.cmake from the icons the build drew.
#include \"platform/x11/x11_icon.h\"

const uint32_t kProgramIcon[] = {
${items}};
const size_t kProgramIconLength = ${count};
")
