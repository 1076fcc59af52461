# Where Linux games go: the launcher in games/, the binary in lib/games/cell-dash,
# the pictures in share/games/cell-dash, a menu entry, an icon, and the licence
# where Debian keeps each package's
set(CELLDASH_GAMES_DIR games)
set(CELLDASH_LIBEXEC_DIR lib/games/cell-dash)
set(CELLDASH_DATA_DIR share/games/cell-dash)
set(LAUNCHER_TO_PREFIX ..)

configure_file(packaging/cell-dash.in ${CMAKE_BINARY_DIR}/packaging/cell-dash @ONLY)

install(TARGETS cell-dash RUNTIME DESTINATION ${CELLDASH_LIBEXEC_DIR})
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/cell-dash DESTINATION ${CELLDASH_GAMES_DIR})
install(DIRECTORY resources DESTINATION ${CELLDASH_DATA_DIR} FILES_MATCHING PATTERN "*.png")
# The menu entry names the launcher by its installed path, which is known only
# at install time (cpack installs under its own prefix); its mode is its own,
# not that of the checkout (made under the umask of whoever cloned), so that
# the same sources give the same Debian package
install(CODE "
  set(CELLDASH_GAMES_DIR ${CELLDASH_GAMES_DIR})
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/packaging/cell-dash.desktop.in
                 \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/cell-dash.desktop @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/cell-dash.desktop\")
")
install(FILES packaging/cell-dash.png DESTINATION share/icons/hicolor/64x64/apps)
install(FILES LICENSE DESTINATION share/doc/cell-dash RENAME copyright)

set(CPACK_PACKAGE_NAME cell-dash)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Top-down prison-escape game")
set(CPACK_PACKAGE_DESCRIPTION "Steer the prisoner across a walled yard to the door while cops wander, watch and chase him.")
set(CPACK_PACKAGE_CONTACT "Cell Dash developers <cell-dash@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# GLFW opens OpenGL and these X extensions at run time, so no link records them
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libxrandr2, libxcursor1, libxi6, libxinerama1, libxext6")
# The package's architecture is that of the game it carries, which a cross
# build makes for another machine than the one that packs it
set(celldash_deb_arch_x86_64 amd64)
set(celldash_deb_arch_aarch64 arm64)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${celldash_deb_arch_${CMAKE_SYSTEM_PROCESSOR}})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_GENERATOR DEB)
include(CPack)
