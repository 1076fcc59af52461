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
//   floor-picture [--level N] [--cops N] [--own-textures] [frame clock options]
#include "frame_clock.h"
#include "staging.h"

#include <raylib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char* const imageFiles[] = {"resources/newPrisoner.png", "resources/newPrisonerFlipped.png",
                                  "resources/newCop.png",      "resources/newCopFlipped.png",
                                  "resources/newAlert.png",    "resources/ground.png",
                                  "resources/door.png",        "resources/doorGreen.png",
                                  "resources/lock.png",        "resources/key.png",
                                  "resources/neweKey.png",     "resources/newHeart.png",
                                  "resources/newPlay.png",     "resources/newContinue.png"};
enum Image {
    Prisoner,
    PrisonerFlipped,
    Cop,
    CopFlipped,
    Alert,
    Ground,
    Door,
    DoorGreen,
    Lock,
    Key,
    EKey,
    Heart,
    Play,
    Continue,
    ImageCount
};
static_assert(sizeof imageFiles / sizeof imageFiles[0] == ImageCount);

const char* const hints[] = {"Head for the door",
                             "Watch out for the guard!",
                             "The guards are fast, try not to let\n them see you",
                             "You can freeze time by holding P",
                             "Be sparing with your time freeze; it runs out\n fast",
                             "You see the key... you can guess what to do"};

Texture2D images[ImageCount];

void draw(Texture2D texture, int frame, int width, int height, int x, int y) {
    Rectangle source{static_cast<float>(frame * width), 0.0f, static_cast<float>(width),
                     static_cast<float>(height)};
    DrawTextureRec(texture, source, {static_cast<float>(x), static_cast<float>(y)}, RAYWHITE);
}
void draw(Image image, int frame, int width, int height, int x, int y) {
    draw(images[image], frame, width, height, x, y);
}

// One texture for each of `count` objects: the shared one, or each its own load
std::vector<Texture2D> texturesFor(Image image, int count, bool own) {
    std::vector<Texture2D> out;
    for (int i = 0; i < count; ++i)
        out.push_back(own ? LoadTexture(imageFiles[image]) : images[image]);
    return out;
}

struct ChasingCop {
    int x, y;
};

// The game's chase step: the larger axis 2 pixels, the other 2 or 0 as rounding gives
int chaseStep(int d, int larger) {
    return static_cast<int>(std::round(static_cast<float>(d) / static_cast<float>(larger))) * 2;
}

} // namespace

int main(int argc, char** argv) {
    int level = 1;
    int copCount = 0;
    bool ownTextures = false;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--level") == 0 && i + 1 < argc)
            level = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--cops") == 0 && i + 1 < argc)
            copCount = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--own-textures") == 0)
            ownTextures = true;
        else
            rest.push_back(argv[i]);
    }
    if (!frameclock::configure(static_cast<int>(rest.size()), rest.data()) || copCount < 0 ||
        copCount > staging::maxCops) {
        std::fprintf(stderr, "floor-picture: bad option\n");
        return 2;
    }

    InitWindow(960, 540, "same-picture floor");
    for (int i = 0; i < ImageCount; ++i)
        images[i] = LoadTexture(imageFiles[i]);
    const std::vector<Texture2D> copSheets = texturesFor(CopFlipped, copCount, ownTextures);
    const std::vector<Texture2D> alertSheets = texturesFor(Alert, copCount, ownTextures);
    const std::vector<Texture2D> heartSheets = texturesFor(Heart, 3, ownTextures);
    SetTargetFPS(60);

    std::vector<ChasingCop> cops;
    for (int i = 0; i < copCount; ++i)
        cops.push_back({staging::copStartX(i), staging::copStartY(i)});
    bool keyInPlay = level >= 6;
    long frameNumber = 0;

    while (!WindowShouldClose()) {
        BeginDrawing();
        ClearBackground(RAYWHITE);
        for (int x = 0; x <= 900; x += 300)
            for (int y = 0; y <= 300; y += 300)
                draw(Ground, 0, 303, 303, x, y);
        draw(Door, 0, 52, 100, staging::doorX, staging::doorY);
        if (keyInPlay) {
            draw(Lock, 0, 52, 100, staging::doorX, staging::doorY);
            draw(Key, 0, 50, 22, staging::keyX, staging::keyY);
        }
        if (level >= 1 && level <= 6)
            DrawText(hints[level - 1], 10, 10, 30, RAYWHITE);
        int walkFrame = static_cast<int>(frameNumber / 7 % 2) + 1;
        for (std::size_t i = 0; i < cops.size(); ++i)
            draw(copSheets[i], walkFrame, 60, 87, cops[i].x, cops[i].y);
        for (std::size_t i = 0; i < cops.size(); ++i) {
            ChasingCop& cop = cops[i];
            draw(alertSheets[i], 0, 33, 60, cop.x + 60 / 7, cop.y - 50);
            int dx = staging::prisonerX - cop.x;
            int dy = staging::prisonerY - cop.y;
            int larger = std::max(std::abs(dx), std::abs(dy));
            if (larger > 0) {
                cop.y += chaseStep(dy, larger);
                cop.x += chaseStep(dx, larger);
            }
        }
        draw(Prisoner, 0, 60, 94, staging::prisonerX, staging::prisonerY);
        for (int i = 0; i < 3; ++i)
            draw(heartSheets[static_cast<std::size_t>(i)], 0, 43, 43, 763 + 43 * i, 15);
        DrawText(TextFormat("Score: %6i", 0), 40, 500, 25, RED);
        EndDrawing();

        for (int i = 0; i < copCount; ++i)
            if (staging::nearPrisoner(cops[static_cast<std::size_t>(i)].x,
                                      cops[static_cast<std::size_t>(i)].y))
                cops[static_cast<std::size_t>(i)] = {staging::copStartX(i), staging::copStartY(i)};
        frameNumber += 1;
    }
    CloseWindow();
    return frameclock::report(ownTextures ? "floor-own-textures" : "floor") ? 0 : 1;
}
