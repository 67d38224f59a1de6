# Writes the page's offline worker, offline.js, into the folder to publish:
# the template with the folder's other files as the list to keep, and the
# cache's name made of the version and a digest of those files, so that a
# build that changes any of them is a new worker.
#   cmake -DSITE=FOLDER -DVERSION=X.Y.Z -DTEMPLATE=offline.js.in -P offline_worker.cmake
file(GLOB names RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM names offline.js)
list(SORT names)
set(digests "")
set(FILES "")
foreach(name ${names})
  file(SHA256 ${SITE}/${name} digest)
  string(APPEND digests "${name} ${digest}\n")
  if(FILES)
    string(APPEND FILES ", ")
  endif()
  string(APPEND FILES "'${name}'")
endforeach()
string(SHA256 DIGEST "${digests}")
string(SUBSTRING ${DIGEST} 0 16 DIGEST)
configure_file(${TEMPLATE} ${SITE}/offline.js @ONLY)
