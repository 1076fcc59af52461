# The Linux download for any distribution: one folder, cell-dash/, with the
# launcher, the game (raylib and GLFW linked in, stripped), its pictures, icon,
# README and LICENSE, packed as cell-dash-linux-x86_64.tar.gz in the build folder.
# Made with every normal build; packing takes a moment.
set(CELLDASH_TARBALL ${CMAKE_BINARY_DIR}/cell-dash-linux-x86_64.tar.gz)
file(GLOB celldash_pictures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*.png)
set(celldash_tarball_files
  ${PROJECT_SOURCE_DIR}/packaging/linux/cell-dash
  ${PROJECT_SOURCE_DIR}/packaging/linux/README.txt
  ${PROJECT_SOURCE_DIR}/LICENSE
  ${PROJECT_SOURCE_DIR}/packaging/cell-dash.png)
set(stage ${CMAKE_BINARY_DIR}/tarball)

add_custom_command(OUTPUT ${CELLDASH_TARBALL}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/cell-dash/lib ${stage}/cell-dash/resources
  COMMAND ${CMAKE_STRIP} -o ${stage}/cell-dash/lib/cell-dash $<TARGET_FILE:cell-dash>
  COMMAND ${CMAKE_COMMAND} -E copy ${celldash_pictures} ${stage}/cell-dash/resources
  COMMAND ${CMAKE_COMMAND} -E copy ${celldash_tarball_files} ${stage}/cell-dash
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/pack tarball ${CELLDASH_TARBALL} ${stage} cell-dash
  DEPENDS cell-dash ${celldash_pictures} ${celldash_tarball_files}
    ${PROJECT_SOURCE_DIR}/scripts/pack
  COMMENT "Packing cell-dash-linux-x86_64.tar.gz"
  VERBATIM)
add_custom_target(linux-tarball ALL DEPENDS ${CELLDASH_TARBALL})
