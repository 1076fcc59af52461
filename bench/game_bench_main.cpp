// The real game, with the real raylib, started into a staged scene of the game
// screen instead of the title screen, for timing under a real window.
//
//   cell-dash-bench [--level N | --title] [--fullscreen] [frame clock options]
//
// It runs the game's own start-up, window, pads and frame passes unchanged; with
// --fullscreen the window goes fullscreen first, as F11 makes it. With --level every
// active cop of that level chases the prisoner, and between passes the cops that
// came near him are sent back to their start spots, so up to 100 cops chase for
// as long as the measurement lasts without a capture. With --title the game
// shows its title screen, as after a normal start, and nothing is touched.
#include "frame_clock.h"
#include "platform/desktop/desktop_game.h"
#include "platform/desktop/scaled_window.h"
#include "stage_world.h"

#include <raylib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    int stagedLevel = 1;
    bool title = false;
    bool fullscreen = false;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--level") == 0 && i + 1 < argc)
            stagedLevel = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--title") == 0)
            title = true;
        else if (std::strcmp(argv[i], "--fullscreen") == 0)
            fullscreen = true;
        else
            rest.push_back(argv[i]);
    }
    if (!frameclock::configure(static_cast<int>(rest.size()), rest.data())) {
        std::fprintf(stderr, "cell-dash-bench: unknown option\n");
        return 2;
    }

    if (!startDesktopGame())
        return 1;
    if (fullscreen)
        toggleFullscreen();
    if (!title)
        stageWorld(stagedLevel, CopMode::Chasing);
    while (!WindowShouldClose()) {
        desktopPass();
        if (!title)
            sendBackNearCops();
    }
    closeDesktopGame();
    return frameclock::report(title ? "game-title" : "game") ? 0 : 1;
}
