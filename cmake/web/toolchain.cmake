# The web target: emscripten, with the raylib that scripts/setup-web builds for
# the browser into .deps/web/prefix (and builds with this same file).
# emscripten's folder is EMSCRIPTEN_ROOT from the environment at the first
# configure, else Debian's
if(DEFINED ENV{EMSCRIPTEN_ROOT})
  set(_celldash_emscripten "$ENV{EMSCRIPTEN_ROOT}")
else()
  set(_celldash_emscripten "/usr/share/emscripten")
endif()
set(CELLDASH_EMSCRIPTEN_ROOT "${_celldash_emscripten}" CACHE PATH "emscripten's folder")
include("${CELLDASH_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")
get_filename_component(_celldash_root "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
list(APPEND CMAKE_FIND_ROOT_PATH "${_celldash_root}/.deps/web/prefix")
