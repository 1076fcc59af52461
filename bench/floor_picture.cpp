// The least any program must spend here on the game screen's picture: the same
// window, and every frame the same picture as the game screen of the staged
// scene (staging.h) - floor tiles, door, lock and key, level hint, the cops
// chasing with their alert marks, the prisoner, hearts and score - but with each
// of the game's 14 images loaded once, so raylib can batch the draws that share
// an image. The cops move as the game's chasing cops do and are sent back the
// same way, so the picture changes as the game's does.
//
// With --own-textures every cop, every alert mark and every heart draws from a
// texture of its own, as in the game, which takes raylib's batching away: the
// same picture at the cost the game's design of one texture per object sets.
//
// With --fullscreen the picture is shown as the game's window shows it
// fullscreen: drawn at 960 x 540, enlarged by the game's own window code.
//
//   floor-picture [--level N] [--cops N] [--own-textures] [--fullscreen] [frame clock options]
#include "floor_scene.h"
#include "frame_clock.h"
#include "platform/desktop/scaled_window.h"
#include "staging.h"

#include <raylib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

FloorScene* shownScene = nullptr;

void drawShownScene() {
    shownScene->draw();
}

} // namespace

int main(int argc, char** argv) {
    int level = 1;
    int copCount = 0;
    bool ownTextures = false;
    bool fullscreen = false;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--level") == 0 && i + 1 < argc)
            level = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--cops") == 0 && i + 1 < argc)
            copCount = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--own-textures") == 0)
            ownTextures = true;
        else if (std::strcmp(argv[i], "--fullscreen") == 0)
            fullscreen = true;
        else
            rest.push_back(argv[i]);
    }
    if (!frameclock::configure(static_cast<int>(rest.size()), rest.data()) || copCount < 0 ||
        copCount > staging::maxCops) {
        std::fprintf(stderr, "floor-picture: bad option\n");
        return 2;
    }

    InitWindow(960, 540, "same-picture floor");
    FloorScene scene(level, copCount, ownTextures);
    if (fullscreen) {
        shownScene = &scene;
        showAtScale();
        toggleFullscreen();
    }
    SetTargetFPS(60);
    while (!WindowShouldClose()) {
        if (fullscreen) {
            scaledFramePass(drawShownScene);
            scene.step();
        } else {
            scene.frame();
        }
    }
    if (fullscreen)
        closeScaledWindow();
    CloseWindow();
    return frameclock::report(ownTextures ? "floor-own-textures" : "floor") ? 0 : 1;
}
