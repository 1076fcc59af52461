// Which game the end-to-end cases play: the native build, the Windows .exe
// under wine, or the arm64 tarball under qemu, chosen at run time so that one
// test program serves all three
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

// Project paths handed in by the build
std::filesystem::path gameBinary();
std::filesystem::path resourcesDir();

// The build under test: the native binary, or, with CELLDASH_E2E_WINE naming
// the folder that the Windows fixture filled (the unpacked zip in game/, the
// layout probe, the wine prefix in prefix/), the Windows .exe under wine
bool underWine();
// With CELLDASH_E2E_ARM64 naming the arm64 tarball, the game is that tarball's,
// unpacked into each run's folder and started by its own launcher, whose exec
// of the arm64 game a preloaded library hands to qemu
bool underQemu();
std::filesystem::path arm64Tarball();
// The program that starts the game in its working directory: the build's
// binary, or under qemu the tarball's launcher unpacked there
std::filesystem::path gameProgram(const std::filesystem::path& workDir);
// libfaketime as the game under test preloads it
std::string fakeTimeLibrary();
// The command and the environment that start a program of the build under test
std::vector<std::string> launchCommand(const std::filesystem::path& program);
std::vector<std::pair<std::string, std::string>> launchEnv();
// Under wine, the command that starts a program of the build as from cmd: the
// console parent (console_parent.cpp) in a terminal, which wine makes its console
std::vector<std::string> consoleLaunchCommand(const std::filesystem::path& program);
// The layout probe of the build under test: the Windows one draws from the
// Windows C library's rand, as the .exe does
std::filesystem::path layoutProbe();
// Under wine, a second prefix that the Windows fixture makes beside the run's
// own, for the cases that change the prefix's settings (its screen's DPI)
std::filesystem::path settingsWinePrefix();

} // namespace e2e
