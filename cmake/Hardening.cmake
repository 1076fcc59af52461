# The hardening that Debian gives every package it builds (dpkg-buildflags with
# DEB_BUILD_MAINT_OPTIONS=hardening=+all), written once for every binary of the
# game: a position-independent executable, the stack protector on every function
# with an array or a local whose address is taken, glibc's checked string and
# memory functions where the sizes are known (_FORTIFY_SOURCE, which needs -O),
# probes against stack clashes, the branch targets marked for the processor's
# control-flow checks, and relocations read-only before main with every symbol
# bound at start-up (full RELRO, -z now).
# The game's build includes it after its options; scripts/setup builds raylib
# and GLFW with it too, naming it as their CMAKE_PROJECT_INCLUDE, so that what
# is linked into the game is built the same way. The processor's flag follows
# CMAKE_SYSTEM_PROCESSOR, which a cross build's toolchain file sets.
# For Windows (mingw-w64): the stack protector and FORTIFY as on Linux, and in
# the .exe's header ASLR with high-entropy addresses and DEP. The web build takes
# none of it. CELLDASH_HARDEN=OFF (cmake/Options.cmake) leaves it all out, for a
# benchmark against the same build without; the sanitizer build leaves out
# FORTIFY, which AddressSanitizer's own checks of the same calls replace.
include_guard(GLOBAL)
if(EMSCRIPTEN OR (DEFINED CELLDASH_HARDEN AND NOT CELLDASH_HARDEN))
  return()
endif()

# scripts/setup names this file's checksum: a change of the flags builds raylib and GLFW anew
if(DEFINED CELLDASH_HARDENING_SUM)
  message(STATUS "${PROJECT_NAME}: built with Cell Dash's hardening flags (${CELLDASH_HARDENING_SUM})")
endif()

set(celldash_hardening_compile -fstack-protector-strong)
if(NOT CELLDASH_SANITIZE)
  # Not at -O0, where glibc's headers warn that FORTIFY does nothing
  list(APPEND celldash_hardening_compile
    $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE> $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
endif()

if(WIN32)
  # mingw-w64's checked functions and stack guard come from libssp, which the
  # link takes in when it sees the stack protector's flag
  add_compile_options(${celldash_hardening_compile})
  add_link_options(-fstack-protector-strong -Wl,--dynamicbase -Wl,--high-entropy-va -Wl,--nxcompat)
  return()
endif()

list(APPEND celldash_hardening_compile -fstack-clash-protection)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  list(APPEND celldash_hardening_compile -fcf-protection)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
  list(APPEND celldash_hardening_compile -mbranch-protection=standard)
endif()
add_compile_options(${celldash_hardening_compile})
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-pie> -Wl,-z,relro -Wl,-z,now)
