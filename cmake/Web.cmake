# The web target, built with emscripten (scripts/web): the same game library,
# a browser entry of its own and a page of our own around it. The page folder
# (web/ in the build tree) is what a server or a game portal gets.
set(CELLDASH_PAGE_DIR ${CMAKE_BINARY_DIR}/web)

# The game in the browser, its start and pass, which the entry and the
# benchmark share
set(CELLDASH_WEB_GAME src/platform/web/web_game.cpp src/platform/web/console_log.cpp
  src/platform/web/page_files.cpp src/platform/raylib_input.cpp src/platform/gamepad_edge.cpp
  src/platform/web/gamepad_read_web.cpp)
add_executable(cell-dash-web src/platform/web/main_web.cpp src/platform/web/test_hooks.cpp ${CELLDASH_WEB_GAME})
target_link_libraries(cell-dash-web PRIVATE celldash raylib celldash_warnings)
set_target_properties(cell-dash-web PROPERTIES
  OUTPUT_NAME cell-dash
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${CELLDASH_PAGE_DIR})
# The 14 pictures go into cell-dash.data, unpacked at resources/ before main
# runs, so the game's relative paths hold as on the desktop.
# Browsers first run WebAssembly from quickly made code and make fast code
# for a function once it has run a while; a call under way keeps its code.
# By default the optimizer folds every function with a single caller into
# it, which left the picture decoder a few functions of thousands of
# instructions whose fast code came after most of the start-up's decodes:
# only small ones are folded (docs/performance.md has the figures)
set(CELLDASH_WEB_LINK_OPTIONS
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sBINARYEN_EXTRA_PASSES=--one-caller-inline-max-function-size=100
  "--preload-file=${PROJECT_SOURCE_DIR}/resources@resources")
file(GLOB CELLDASH_PICTURES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*.png)
target_link_options(cell-dash-web PRIVATE ${CELLDASH_WEB_LINK_OPTIONS})
set_property(TARGET cell-dash-web APPEND PROPERTY LINK_DEPENDS ${CELLDASH_PICTURES})
# The same sources give the same cell-dash.js
add_custom_command(TARGET cell-dash-web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DJS=${CELLDASH_PAGE_DIR}/cell-dash.js
    -DDATA=${CELLDASH_PAGE_DIR}/cell-dash.data -P ${PROJECT_SOURCE_DIR}/cmake/FixedPackageId.cmake
  VERBATIM)

# The page's own files: index.html (markup and style) and the scripts it loads
file(GLOB CELLDASH_PAGE_SOURCES CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/web
  ${PROJECT_SOURCE_DIR}/web/*)
# The service worker is written for each build, below, not copied
list(REMOVE_ITEM CELLDASH_PAGE_SOURCES service-worker.js)
function(celldash_copy_page folder)
  foreach(file ${CELLDASH_PAGE_SOURCES})
    configure_file(web/${file} ${folder}/${file} COPYONLY)
  endforeach()
endfunction()
celldash_copy_page(${CELLDASH_PAGE_DIR})
# The game's own icon, where browsers look for a page's icon
configure_file(packaging/cell-dash.ico ${CELLDASH_PAGE_DIR}/favicon.ico COPYONLY)
# The licence travels with the page into a portal's zip
configure_file(LICENSE ${CELLDASH_PAGE_DIR}/LICENSE.txt COPYONLY)
# The service worker, written once the game is linked: it names the build by
# a hash of every file of the page folder, so it comes last
list(TRANSFORM CELLDASH_PAGE_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/web/
  OUTPUT_VARIABLE CELLDASH_PAGE_SOURCE_PATHS)
set(CELLDASH_WORKER_TEMPLATE ${PROJECT_SOURCE_DIR}/web/service-worker.js)
set(CELLDASH_WORKER_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/web/service_worker.cmake)
add_custom_command(OUTPUT ${CELLDASH_PAGE_DIR}/service-worker.js
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${CELLDASH_PAGE_DIR} -DTEMPLATE=${CELLDASH_WORKER_TEMPLATE}
    -P ${CELLDASH_WORKER_SCRIPT}
  DEPENDS cell-dash-web ${CELLDASH_WORKER_TEMPLATE} ${CELLDASH_WORKER_SCRIPT}
    ${CELLDASH_PAGE_SOURCE_PATHS} ${PROJECT_SOURCE_DIR}/packaging/cell-dash.ico
    ${PROJECT_SOURCE_DIR}/LICENSE
  COMMENT "Writing the page's service worker for this build" VERBATIM)
add_custom_target(cell-dash-web-worker ALL DEPENDS ${CELLDASH_PAGE_DIR}/service-worker.js)
# Every file a server or a portal gets, one a line, for scripts/web's zip.
# The worker goes too: a site that hosts the zip as it is plays offline, and
# the page asks for no file the zip lacks; in a portal's frame the page
# registers no worker at all
list(JOIN CELLDASH_PAGE_SOURCES "\n" CELLDASH_PAGE_LINES)
set(CELLDASH_PAGE_LINES "${CELLDASH_PAGE_LINES}\nfavicon.ico\nLICENSE.txt\nservice-worker.js")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/page-files.txt CONTENT
  "${CELLDASH_PAGE_LINES}\ncell-dash.js\ncell-dash.wasm\ncell-dash.data\n")

# The layout probe, with this target's C library and so its rand, run under
# node by the browser tests
include(tests/double/stand_in.cmake)

# For bench/web: the game started into a staged scene, in a page folder of its
# own beside web/
if(CELLDASH_BENCH)
  function(celldash_web_page target folder)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME cell-dash SUFFIX .js
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${folder})
    target_link_options(${target} PRIVATE ${CELLDASH_WEB_LINK_OPTIONS})
    celldash_copy_page(${CMAKE_BINARY_DIR}/${folder})
  endfunction()

  add_executable(cell-dash-web-bench bench/web_bench_main.cpp bench/stage_world.cpp ${CELLDASH_WEB_GAME})
  target_include_directories(cell-dash-web-bench PRIVATE bench)
  target_link_libraries(cell-dash-web-bench PRIVATE celldash raylib celldash_warnings)
  celldash_web_page(cell-dash-web-bench bench-staged)

  # The floor: the level-1 picture with each image loaded once, on the same
  # web raylib and the same pace
  add_executable(cell-dash-web-floor bench/web_floor_main.cpp bench/floor_scene.cpp
    src/platform/web/console_log.cpp src/platform/web/page_files.cpp)
  target_include_directories(cell-dash-web-floor PRIVATE bench)
  target_link_libraries(cell-dash-web-floor PRIVATE celldash raylib celldash_warnings)
  celldash_web_page(cell-dash-web-floor bench-floor)
endif()
