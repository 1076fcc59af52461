# Writes the page folder's service worker from its template: the build's name
# and each file's SHA-256, so that the worker keeps exactly this build and a
# new build is a new worker. The name is a hash of the files, not a time, so
# the same sources give the same bytes.
#   cmake -DPAGE_DIR=<page folder> -DTEMPLATE=<web/service-worker.js> -P service_worker.cmake
# Every file of the page folder is the build's, but the worker itself.
get_filename_component(PAGE_DIR ${PAGE_DIR} ABSOLUTE)
get_filename_component(worker_name ${TEMPLATE} NAME)
file(GLOB names RELATIVE ${PAGE_DIR} LIST_DIRECTORIES false ${PAGE_DIR}/*)
list(REMOVE_ITEM names ${worker_name})
list(SORT names)
set(entries "")
foreach(name IN LISTS names)
  if(name MATCHES "[ :]")
    message(FATAL_ERROR "${PAGE_DIR}/${name}: the worker's list takes no spaces or colons in names")
  endif()
  file(SHA256 ${PAGE_DIR}/${name} hash)
  list(APPEND entries "${name}:${hash}")
endforeach()
list(JOIN entries " " CELLDASH_WEB_FILES)
string(SHA256 build_hash "${CELLDASH_WEB_FILES}")
string(SUBSTRING ${build_hash} 0 16 CELLDASH_WEB_BUILD)
configure_file(${TEMPLATE} ${PAGE_DIR}/${worker_name} @ONLY)
