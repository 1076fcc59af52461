# Finds raylib: its own CMake package first, else pkg-config. Either way the
# result is the imported target `raylib`.
find_package(raylib CONFIG QUIET)
if(TARGET raylib)
  set(raylib_FOUND TRUE)
  # A static raylib built against an external GLFW does not carry GLFW itself
  get_target_property(_raylib_type raylib TYPE)
  if(_raylib_type STREQUAL "STATIC_LIBRARY")
    find_package(glfw3 3.4 CONFIG QUIET)
    find_package(Threads REQUIRED)
    if(TARGET glfw)
      set_property(TARGET raylib APPEND PROPERTY INTERFACE_LINK_LIBRARIES glfw)
    endif()
    set_property(TARGET raylib APPEND PROPERTY INTERFACE_LINK_LIBRARIES Threads::Threads ${CMAKE_DL_LIBS} m)
    if(WIN32)
      # GLFW's window and raylib's timer; OpenGL itself is opened at run time
      set_property(TARGET raylib APPEND PROPERTY INTERFACE_LINK_LIBRARIES gdi32 winmm)
    endif()
  endif()
  return()
endif()

find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(RAYLIB_PC QUIET IMPORTED_TARGET raylib>=5.0)
endif()
if(RAYLIB_PC_FOUND)
  add_library(raylib INTERFACE IMPORTED)
  target_link_libraries(raylib INTERFACE PkgConfig::RAYLIB_PC)
  set(raylib_VERSION ${RAYLIB_PC_VERSION})
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(raylib REQUIRED_VARS RAYLIB_PC_FOUND VERSION_VAR raylib_VERSION)
