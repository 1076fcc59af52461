# The raylib stand-in that the logic tests link in place of raylib, and the
# layout probe on it: the game's own layout code on a given seed, which the
# end-to-end tests of every target ask where everything of a known start
# stands. Each target's probe draws from its own C library's rand, as its game
# does; the stand-in reaches that rand its own way on each system.
set(stand_in ${PROJECT_SOURCE_DIR}/tests/double)
if(WIN32)
  set(real_rand ${stand_in}/real_rand_windows.cpp)
elseif(EMSCRIPTEN)
  set(real_rand ${stand_in}/real_rand_web.cpp)
else()
  set(real_rand ${stand_in}/real_rand_posix.cpp)
endif()
add_library(raylib_double STATIC ${stand_in}/raylib_double.cpp ${real_rand})
target_include_directories(raylib_double PUBLIC ${stand_in})
target_include_directories(raylib_double SYSTEM PUBLIC $<TARGET_PROPERTY:raylib,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(raylib_double PRIVATE ${CMAKE_DL_LIBS} celldash_warnings)
if(EMSCRIPTEN)
  # dlsym(RTLD_NEXT) finds no next rand in a static WebAssembly link: the
  # stand-in's rand is renamed out of the way and the name rand stays the C library's
  set_source_files_properties(${stand_in}/raylib_double.cpp PROPERTIES COMPILE_DEFINITIONS rand=raylib_double_rand)
endif()

add_executable(e2e-layout-probe ${PROJECT_SOURCE_DIR}/tests/e2e/helpers/layout_probe.cpp)
target_link_libraries(e2e-layout-probe PRIVATE celldash raylib_double celldash_warnings)
if(WIN32)
  target_link_options(e2e-layout-probe PRIVATE -static)
elseif(EMSCRIPTEN)
  # Run under node, which reads the real files (resources/ in its working directory)
  set_target_properties(e2e-layout-probe PROPERTIES OUTPUT_NAME web-layout-probe SUFFIX .js)
  target_link_options(e2e-layout-probe PRIVATE -sENVIRONMENT=node -sNODERAWFS=1)
endif()
