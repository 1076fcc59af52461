# Every CELLDASH_* option of the build, each with its one-line description.
# The presets (CMakePresets.json) set them for each build folder; ./test names
# the web, Windows and arm64 builds for the desktop build's tests.
# emscripten's folder, CELLDASH_EMSCRIPTEN_ROOT, is set in cmake/web/toolchain.cmake,
# which runs before this file.
option(CELLDASH_TESTS "Build the tests" ON)
option(CELLDASH_BENCH "Build the benchmarks" OFF)
option(CELLDASH_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(CELLDASH_HARDEN "Build with Debian's hardening flags (cmake/Hardening.cmake)" ON)
option(CELLDASH_WERROR "Treat warnings as errors (./test turns it on)" OFF)
set(CELLDASH_WEB_BUILD "" CACHE PATH
  "Folder of the web build (scripts/web), whose page the browser tests play")
set(CELLDASH_WINDOWS_BUILD "" CACHE PATH
  "Folder of the Windows build, whose zip the end-to-end tests also run under wine")
set(CELLDASH_ARM64_BUILD "" CACHE PATH
  "Folder of the arm64 build (scripts/arm64), whose tarball and package the tests play under qemu")
option(CELLDASH_LINUX_SYSTEMS
  "Test the Linux tarball in fresh Debian systems (root, debootstrap, Xvfb)" OFF)
