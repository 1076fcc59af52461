// Cell Dash: steer the prisoner across the yard to the door, past the cops.
//
// Everything runs in one loop, one pass per frame at 60 frames per second; the
// frame is the game's only clock. Each pass draws and updates in one go: the
// screen functions paint as they decide, so the order of their statements is
// also the order of painting. All state lives in the World (app/world.h).
// The pass paints the game's 960 x 540 picture, which the window shows at a
// whole multiple (platform/desktop/scaled_window.h).
#include "platform/desktop/desktop_game.h"
#include "platform/parent_console.h"
#include "platform/start_failure.h"
#include "platform/system_libraries.h"

#include <raylib.h>

int main() {
    useParentConsole();
    // Before GLFW loads them too, so that its terminate never unloads them
    keepSystemLibraries();
    if (!startDesktopGame()) {
        reportStartFailure();
        return 1;
    }
    while (!WindowShouldClose())
        desktopPass();
    closeDesktopGame();
    return 0;
}
