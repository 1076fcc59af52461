# The Linux download for any distribution: one folder, cell-dash/, with the
# launcher, the game (raylib and GLFW linked in, stripped), its pictures, icon,
# README and LICENSE, packed as cell-dash-linux-MACHINE.tar.gz in the build
# folder, MACHINE being the processor the game is built for (x86_64, or
# aarch64 in a cross build). Made with every normal build; packing takes a moment.
set(CELLDASH_TARBALL_NAME cell-dash-linux-${CMAKE_SYSTEM_PROCESSOR}.tar.gz)
set(CELLDASH_TARBALL ${CMAKE_BINARY_DIR}/${CELLDASH_TARBALL_NAME})
file(GLOB celldash_pictures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*.png)
# The README names the tarball and the machines it is for
set(celldash_machines_x86_64 "A 64-bit x86 PC (x86-64, amd64) with Linux")
set(celldash_machines_aarch64 "A 64-bit ARM machine (arm64, aarch64) with Linux: a Raspberry Pi 3, 4 or 5
with the 64-bit Raspberry Pi OS, an ARM Chromebook's Linux, an ARM server,")
set(CELLDASH_TARBALL_MACHINES "${celldash_machines_${CMAKE_SYSTEM_PROCESSOR}}")
if(NOT CELLDASH_TARBALL_MACHINES)
  message(FATAL_ERROR "No Linux tarball for the processor ${CMAKE_SYSTEM_PROCESSOR}")
endif()
configure_file(packaging/linux/README.txt ${CMAKE_BINARY_DIR}/packaging/linux/README.txt @ONLY)
set(celldash_tarball_files
  ${PROJECT_SOURCE_DIR}/packaging/linux/cell-dash
  ${CMAKE_BINARY_DIR}/packaging/linux/README.txt
  ${PROJECT_SOURCE_DIR}/LICENSE
  ${PROJECT_SOURCE_DIR}/packaging/cell-dash.png)
set(stage ${CMAKE_BINARY_DIR}/tarball)

add_custom_command(OUTPUT ${CELLDASH_TARBALL}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/cell-dash/lib ${stage}/cell-dash/resources
  COMMAND ${CMAKE_STRIP} ${CELLDASH_STRIP_OPTIONS} -o ${stage}/cell-dash/lib/cell-dash $<TARGET_FILE:cell-dash>
  COMMAND ${CMAKE_COMMAND} -E copy ${celldash_pictures} ${stage}/cell-dash/resources
  COMMAND ${CMAKE_COMMAND} -E copy ${celldash_tarball_files} ${stage}/cell-dash
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/pack tarball ${CELLDASH_TARBALL} ${stage} cell-dash
  DEPENDS cell-dash ${celldash_pictures} ${celldash_tarball_files}
    ${PROJECT_SOURCE_DIR}/scripts/pack
  COMMENT "Packing ${CELLDASH_TARBALL_NAME}"
  VERBATIM)
add_custom_target(linux-tarball ALL DEPENDS ${CELLDASH_TARBALL})
