# The tests and the benchmarks need packages that building the programs does
# not, so that the demo builds with the build packages alone. Each part is
# ON, OFF or AUTO (the default): AUTO configures it only when its packages
# are installed; ON with one missing stops configure. Either way configure
# says once what it chose and why.

# kytcube_choose_part(VARIABLE LABEL MISSING): sets VARIABLE_ENABLED in the
# caller. MISSING names the Debian packages that are not installed.
function(kytcube_choose_part variable label missing)
  set(choice ${${variable}})
  if(CMAKE_CROSSCOMPILING)
    set(enabled OFF)
    set(reason "not in a cross build")
  elseif(choice STREQUAL "OFF")
    set(enabled OFF)
    set(reason "${variable}=OFF")
  elseif(missing STREQUAL "")
    set(enabled ON)
  elseif(choice STREQUAL "ON")
    list(JOIN missing " " missing_text)
    message(FATAL_ERROR "${label} need Debian's ${missing_text}: bash tools/packages.sh test installs them, "
                        "or configure with -D${variable}=OFF")
  else()
    set(enabled OFF)
    list(JOIN missing " " missing_text)
    set(reason "${missing_text} not installed (bash tools/packages.sh test installs them)")
  endif()
  if(enabled)
    message(STATUS "${label}: configured")
  else()
    message(STATUS "${label}: not configured, ${reason}")
  endif()
  set(${variable}_ENABLED ${enabled} PARENT_SCOPE)
endfunction()

foreach(part TESTS BENCH)
  set(KYTCUBE_BUILD_${part} AUTO CACHE STRING "ON, OFF, or AUTO: only when its Debian packages are installed")
  set_property(CACHE KYTCUBE_BUILD_${part} PROPERTY STRINGS AUTO ON OFF)
endforeach()

set(missing "")
if(NOT CMAKE_CROSSCOMPILING AND NOT KYTCUBE_BUILD_TESTS STREQUAL "OFF")
  find_package(GTest QUIET)
  find_package(X11 QUIET)
  if(NOT GTest_FOUND)
    list(APPEND missing libgtest-dev)
  endif()
  # The window tests drive the program through XTest, read its resources
  # through X-Resource and its pointer through XFixes.
  if(NOT X11_Xtst_FOUND)
    list(APPEND missing libxtst-dev)
  endif()
  if(NOT X11_XRes_FOUND)
    list(APPEND missing libxres-dev)
  endif()
  if(NOT X11_Xfixes_FOUND)
    list(APPEND missing libxfixes-dev)
  endif()
endif()
kytcube_choose_part(KYTCUBE_BUILD_TESTS "Tests" "${missing}")

set(missing "")
if(NOT CMAKE_CROSSCOMPILING AND NOT KYTCUBE_BUILD_BENCH STREQUAL "OFF")
  find_package(benchmark QUIET)
  find_package(X11 QUIET)
  if(NOT benchmark_FOUND)
    list(APPEND missing libbenchmark-dev)
  endif()
  # bench/window-fps.sh counts Wine's frames from the window's damage.
  if(NOT X11_Xdamage_FOUND)
    list(APPEND missing libxdamage-dev)
  endif()
endif()
kytcube_choose_part(KYTCUBE_BUILD_BENCH "Benchmarks" "${missing}")
