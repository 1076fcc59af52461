// Which game the end-to-end cases play: the native build, or the Windows .exe
// under wine, chosen at run time so that one test program serves both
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
// The command and the environment that start a program of the build under test
std::vector<std::string> launchCommand(const std::filesystem::path& program);
std::vector<std::pair<std::string, std::string>> launchEnv();
// The layout probe of the build under test: the Windows one draws from the
// Windows C library's rand, as the .exe does
std::filesystem::path layoutProbe();
// Under wine, a second prefix that the Windows fixture makes beside the run's
// own, for the cases that change the prefix's settings (its screen's DPI)
std::filesystem::path settingsWinePrefix();

} // namespace e2e
