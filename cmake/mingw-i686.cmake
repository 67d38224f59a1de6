# Cross build for 32-bit Windows with Debian's mingw-w64 (g++-mingw-w64-i686).
#
# The win32 thread model is chosen by name rather than through the system's
# alternatives: the program has one thread, and this variant links the C and
# C++ runtimes statically without pulling in a threads DLL.

set(CMAKE_SYSTEM_NAME Windows)
# i686 makes the top-level build add -msse2 -mfpmath=sse, so that single
# precision stays single precision instead of the x87 unit's extended one.
set(CMAKE_SYSTEM_PROCESSOR i686)

set(KYTCUBE_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_C_COMPILER ${KYTCUBE_MINGW_TRIPLET}-gcc-win32)
set(CMAKE_CXX_COMPILER ${KYTCUBE_MINGW_TRIPLET}-g++-win32)
set(CMAKE_RC_COMPILER ${KYTCUBE_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KYTCUBE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The executables must start on a bare Windows: the C and C++ runtimes and
# libgcc are linked in, so only the system's own DLLs remain.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
