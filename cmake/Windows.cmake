# The Windows build: a GUI .exe that needs no DLL but Windows' own, with
# the game's icon, its manifest and version information, packed into
# cell-dash-windows.zip with the pictures beside it (cpack -G ZIP, as
# scripts/windows runs it)
enable_language(RC)

# A GUI program: a double click opens the game's window alone, with no console
# beside it (started from a console, it writes to that one: parent_console_windows.cpp)
target_link_options(cell-dash PRIVATE -mwindows)
# The C++ and gcc runtimes and winpthreads linked in, not shipped as DLLs
target_link_options(cell-dash PRIVATE -static -static-libgcc -static-libstdc++)
# No link time in the .exe's header, so that the same sources give the same .exe
target_link_options(cell-dash PRIVATE -Wl,--no-insert-timestamp)

set(CELLDASH_ICON ${PROJECT_SOURCE_DIR}/packaging/cell-dash.ico)
set(CELLDASH_MANIFEST ${PROJECT_SOURCE_DIR}/packaging/windows/cell-dash.manifest)
configure_file(packaging/windows/cell-dash.rc.in ${CMAKE_BINARY_DIR}/packaging/cell-dash.rc @ONLY)
target_sources(cell-dash PRIVATE ${CMAKE_BINARY_DIR}/packaging/cell-dash.rc)
set_property(SOURCE ${CMAKE_BINARY_DIR}/packaging/cell-dash.rc APPEND PROPERTY
  OBJECT_DEPENDS ${CELLDASH_ICON} ${CELLDASH_MANIFEST})

# Notepad and every other Windows program read CRLF, and open .txt files
configure_file(packaging/windows/README.txt ${CMAKE_BINARY_DIR}/packaging/README.txt NEWLINE_STYLE CRLF)
configure_file(LICENSE ${CMAKE_BINARY_DIR}/packaging/LICENSE.txt NEWLINE_STYLE CRLF)

install(TARGETS cell-dash RUNTIME DESTINATION .)
install(DIRECTORY resources DESTINATION . FILES_MATCHING PATTERN "*.png")
install(FILES ${CMAKE_BINARY_DIR}/packaging/README.txt ${CMAKE_BINARY_DIR}/packaging/LICENSE.txt DESTINATION .)

set(CPACK_PACKAGE_NAME cell-dash)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME cell-dash-windows)
# Unpacked, the zip is the game's folder itself
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
