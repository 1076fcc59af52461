#include "build_under_test.h"

#include <algorithm>
#include <cstdlib>

namespace e2e {

namespace fs = std::filesystem;

namespace {

const char* wineFolder() {
    const char* folder = std::getenv("CELLDASH_E2E_WINE");
    return folder != nullptr && *folder != '\0' ? folder : nullptr;
}

const char* arm64TarballPath() {
    const char* tarball = std::getenv("CELLDASH_E2E_ARM64");
    return tarball != nullptr && *tarball != '\0' ? tarball : nullptr;
}

} // namespace

bool underQemu() {
    return arm64TarballPath() != nullptr;
}

fs::path arm64Tarball() {
    return arm64TarballPath();
}

fs::path gameProgram(const fs::path& workDir) {
    return underQemu() ? workDir / "cell-dash" : gameBinary();
}

std::string fakeTimeLibrary() {
    // The loader of each machine, the launcher's shell's and the arm64 game's,
    // reads $LIB as its own library folder
    return underQemu() ? "/usr/$LIB/faketime/libfaketime.so.1" : CELLDASH_FAKETIME_LIB;
}

bool underWine() {
    return wineFolder() != nullptr;
}

fs::path gameBinary() {
    return underWine() ? fs::path(wineFolder()) / "game" / "cell-dash.exe"
                       : fs::path(CELLDASH_GAME_BINARY);
}

fs::path layoutProbe() {
    return underWine() ? fs::path(wineFolder()) / "e2e-layout-probe.exe"
                       : fs::path(CELLDASH_LAYOUT_PROBE);
}

fs::path settingsWinePrefix() {
    return fs::path(wineFolder()) / "settings-prefix";
}

std::vector<std::string> launchCommand(const fs::path& program) {
    if (underWine()) {
        return {"wine", program.string()};
    }
    return {program.string()};
}

std::vector<std::string> consoleLaunchCommand(const fs::path& program) {
    // The Windows path, as a Windows program hands it to CreateProcess
    std::string windowsPath = "Z:" + program.string();
    std::replace(windowsPath.begin(), windowsPath.end(), '/', '\\');
    const std::string parent = (fs::path(wineFolder()) / "e2e-console-parent.exe").string();
    // script(1) runs the line through the shell, in a terminal of its own
    return {"script",
            "--quiet",
            "--return",
            "--command",
            "exec wine '" + parent + "' '" + windowsPath + "'",
            "/dev/null"};
}

std::vector<std::pair<std::string, std::string>> launchEnv() {
    if (underQemu()) {
        return {{"LD_PRELOAD", CELLDASH_QEMU_EXEC}, {"CELLDASH_QEMU", CELLDASH_QEMU_AARCH64}};
    }
    if (!underWine()) {
        return {};
    }
    // Wine's own diagnostics off: the game's log alone on its outputs
    return {{"WINEPREFIX", (fs::path(wineFolder()) / "prefix").string()}, {"WINEDEBUG", "-all"}};
}

fs::path resourcesDir() {
    return CELLDASH_RESOURCES_DIR;
}

} // namespace e2e
