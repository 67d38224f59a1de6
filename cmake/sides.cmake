# The sides of the program: the core, the program above it, the declarations
# of the Windows operations, each layer that provides them, and the
# renderer. What each side may include is checked by
# tests/sides/check_sides.py, which reads the files this writes.

# kytcube_side(TARGET SIDE): TARGET's files, headers included, are on SIDE.
# Writes <build>/sides/TARGET.txt with the side, the folder the target's
# relative paths start from and the target's own list of files, so that the
# check follows the build's lists instead of a list of its own. The rules
# CMake adds for a target's generated files are no files of the program.
function(kytcube_side target side)
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/sides/${target}.txt
       CONTENT "root ${PROJECT_SOURCE_DIR}\nside ${side}\nfolder $<TARGET_PROPERTY:${target},SOURCE_DIR>\n$<JOIN:$<FILTER:$<TARGET_PROPERTY:${target},SOURCES>,EXCLUDE,\.rule$>,\n>\n")
endfunction()
