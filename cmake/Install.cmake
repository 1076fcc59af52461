# Where Linux games go: the launcher in games/, the binary in lib/games/cell-dash,
# the pictures in share/games/cell-dash, a menu entry, an icon, the AppStream
# metadata, a manual page, and the licence and changelog where Debian keeps each
# package's
set(CELLDASH_GAMES_DIR games)
set(CELLDASH_LIBEXEC_DIR lib/games/cell-dash)
set(CELLDASH_DATA_DIR share/games/cell-dash)
set(LAUNCHER_TO_PREFIX ..)

configure_file(packaging/cell-dash.in ${CMAKE_BINARY_DIR}/packaging/cell-dash @ONLY)

install(TARGETS cell-dash RUNTIME DESTINATION ${CELLDASH_LIBEXEC_DIR})
# A stripped install (cpack's, cmake --install --strip) strips the game as
# Debian's packages are, its compilers' notes (.comment) gone too; the tarball's
# copy is stripped the same way
set(CELLDASH_STRIP_OPTIONS --remove-section=.comment --remove-section=.note)
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND ${CMAKE_STRIP} ${CELLDASH_STRIP_OPTIONS}
      \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CELLDASH_LIBEXEC_DIR}/cell-dash COMMAND_ERROR_IS_FATAL ANY)
  endif()
")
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

# The project's site, where the software centres find the game's home page and
# screenshots (the README's pictures, in the site's docs/), and its address
set(CELLDASH_DOMAIN cell-dash.org)
set(CELLDASH_SITE https://${CELLDASH_DOMAIN})
set(CPACK_PACKAGE_CONTACT "Cell Dash developers <cell-dash@${CELLDASH_DOMAIN}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Top-down prison-escape game")
# The package's long description, a line at most 79 columns wide
set(CPACK_PACKAGE_DESCRIPTION [[
Steer the prisoner in orange across a walled yard to the door while the cops
wander about, each watching the ground in front of him and chasing the
prisoner once he has seen him. Every level brings one cop more; from level 6
on the door is locked until its key is found, and a freeze of the cops lasts
five seconds for the whole run. Played with the keyboard, mouse or a gamepad.]])

# What a software centre lists: the AppStream metadata, named by the game's
# reverse-DNS id (the site's domain, its hyphen an underscore as AppStream
# wants), whose launchable is the menu entry
set(CELLDASH_APP_ID org.cell_dash.cell_dash)
configure_file(packaging/cell-dash.metainfo.xml.in ${CMAKE_BINARY_DIR}/packaging/${CELLDASH_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${CELLDASH_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# The manual page and Debian's changelog of this native package, gzipped as
# Debian keeps them, without a name or time in the gzip header, so that the same
# sources give the same package
execute_process(COMMAND date -u -R -d ${CELLDASH_RELEASE_DATE}
  OUTPUT_VARIABLE CELLDASH_RELEASE_DAY OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
foreach(doc cell-dash.6 changelog)
  configure_file(packaging/${doc}.in ${CMAKE_BINARY_DIR}/packaging/${doc} @ONLY)
  execute_process(COMMAND gzip -9n -c ${CMAKE_BINARY_DIR}/packaging/${doc}
    OUTPUT_FILE ${CMAKE_BINARY_DIR}/packaging/${doc}.gz COMMAND_ERROR_IS_FATAL ANY)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/packaging/cell-dash.6.gz DESTINATION share/man/man6)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION share/doc/cell-dash)

set(CPACK_PACKAGE_NAME cell-dash)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The game stripped, as the tarball's
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${CELLDASH_SITE}/)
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
