// The least a raylib program costs here: the game's 960 x 540 window at 60 frames
// per second, cleared to RAYWHITE and nothing else. The floor for start-up and memory.
//
//   bare-window [frame clock options]
#include "frame_clock.h"

#include <raylib.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (!frameclock::configure(argc, argv)) {
        std::fprintf(stderr, "bare-window: unknown option\n");
        return 2;
    }
    InitWindow(960, 540, "bare window");
    SetTargetFPS(60);
    while (!WindowShouldClose()) {
        BeginDrawing();
        ClearBackground(RAYWHITE);
        EndDrawing();
    }
    CloseWindow();
    return frameclock::report("bare") ? 0 : 1;
}
