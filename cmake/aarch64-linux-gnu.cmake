# Cross-compiles for 64-bit ARM Linux (Raspberry Pi OS, the Linux of ARM
# Chromebooks) with Debian's cross toolchain (crossbuild-essential-arm64).
# Debian's multiarch puts the :arm64 -dev packages' libraries in
# /usr/lib/aarch64-linux-gnu, beside the build machine's, and their headers in
# /usr/include, which both share: no system root of its own is needed
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(_triplet aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${_triplet}-g++)
set(CMAKE_AR ${_triplet}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${_triplet}-ranlib CACHE FILEPATH "")
# The tarball's game is stripped with the target's strip
set(CMAKE_STRIP ${_triplet}-strip CACHE FILEPATH "")
set(CMAKE_LIBRARY_ARCHITECTURE ${_triplet})
# pkg-config reads the target's .pc files only (GLFW's Wayland backend asks it)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${_triplet}/pkgconfig:/usr/share/pkgconfig")

# scripts/setup arm64 builds GLFW and raylib for arm64 into .deps/arm64/prefix
get_filename_component(_celldash_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
list(APPEND CMAKE_PREFIX_PATH "${_celldash_root}/.deps/arm64/prefix")
