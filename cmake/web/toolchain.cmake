# The web target: Debian's emscripten, with the raylib that scripts/setup-web
# builds for the browser into .deps/web/prefix
set(CELLDASH_EMSCRIPTEN_ROOT "/usr/share/emscripten" CACHE PATH "emscripten's folder")
include("${CELLDASH_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")
get_filename_component(_celldash_root "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
list(APPEND CMAKE_FIND_ROOT_PATH "${_celldash_root}/.deps/web/prefix")
