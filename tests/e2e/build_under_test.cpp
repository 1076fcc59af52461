/*
 * Tells the end-to-end tests which programs to start and how. One environment variable decides:
 * when it names a folder, the Windows programs in it run through wine, otherwise the paths set at
 * build time are used directly.
 */
#include "build_under_test.h"

#include <cstdlib>

namespace e2e {

namespace fs = std::filesystem;

namespace {

const char* wineFolder() {
    const char* folder = std::getenv("CELLDASH_E2E_WINE");
    // Set but empty counts as unset.
    return folder != nullptr && *folder != '\0' ? folder : nullptr;
}

} // namespace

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
    // Call this only when underWine() is true: otherwise wineFolder() gives null, which cannot
    // become a path.
    return fs::path(wineFolder()) / "settings-prefix";
}

std::vector<std::string> launchCommand(const fs::path& program) {
    if (underWine()) {
        return {"wine", program.string()};
    }
    return {program.string()};
}

std::vector<std::pair<std::string, std::string>> launchEnv() {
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
