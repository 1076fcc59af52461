// The floor's picture: see floor_scene.h
#include "floor_scene.h"

#include "staging.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Indexed by Image, so both lists must keep the same order.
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
// Catches a missing or extra entry, but not two entries swapped.
static_assert(sizeof imageFiles / sizeof imageFiles[0] == ImageCount);

const char* const hints[] = {"Head for the door",
                             "Watch out for the guard!",
                             "The guards are fast, try not to let\n them see you",
                             "You can freeze time by holding P",
                             "Be sparing with your time freeze; it runs out\n fast",
                             "You see the key... you can guess what to do"};

Texture2D images[ImageCount];

// Sprites lie side by side in one sheet: frame 2 at width 60 is cut from x 120.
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
    // The shared case copies the handle in images, so that array must be filled first. With own
    // textures the ids differ, and raylib has to end its batch at each change of texture.
    std::vector<Texture2D> out;
    for (int i = 0; i < count; ++i)
        out.push_back(own ? LoadTexture(imageFiles[image]) : images[image]);
    return out;
}

// The game's chase step: the larger axis 2 pixels, the other 2 or 0 as rounding gives
int chaseStep(int d, int larger) {
    // The caller keeps larger above zero and no smaller than the size of d, so the quotient stays
    // within -1 to 1. A cop at (400, 77) has dx -360 and dy -37: -1 gives a step of -2, while
    // -0.10 rounds to 0.
    return static_cast<int>(std::round(static_cast<float>(d) / static_cast<float>(larger))) * 2;
}

} // namespace

FloorScene::FloorScene(int shownLevel, int copCount, bool ownTextures)
    : level(shownLevel), keyInPlay(shownLevel >= 6) {
    for (int i = 0; i < ImageCount; ++i)
        images[i] = LoadTexture(imageFiles[i]);
    copSheets = texturesFor(CopFlipped, copCount, ownTextures);
    alertSheets = texturesFor(Alert, copCount, ownTextures);
    heartSheets = texturesFor(Heart, 3, ownTextures);
    for (int i = 0; i < copCount; ++i)
        cops.push_back({staging::copStartX(i), staging::copStartY(i)});
}

void FloorScene::frame() {
    BeginDrawing();
    draw();
    EndDrawing();
    step();
}

// Cop 0 starts level with the prisoner and 360 pixels to his right; after 131 steps of 2 it is 98
// away, inside the limit of 100, and returns to x 400.
void FloorScene::step() {
    // Cops that came near the prisoner go back to their start spots
    for (std::size_t i = 0; i < cops.size(); ++i)
        if (staging::nearPrisoner(cops[i].x, cops[i].y))
            cops[i] = {staging::copStartX(static_cast<int>(i)),
                       staging::copStartY(static_cast<int>(i))};
    frameNumber += 1;
}

// Not a pure draw: it also moves the cops, so call it once per frame, followed by step().
void FloorScene::draw() {
    ClearBackground(RAYWHITE);
    // Tiles start 300 apart but are 303 wide and high, so neighbours overlap by 3 pixels.
    for (int x = 0; x <= 900; x += 300)
        for (int y = 0; y <= 300; y += 300)
            ::draw(Ground, 0, 303, 303, x, y);
    ::draw(Door, 0, 52, 100, staging::doorX, staging::doorY);
    if (keyInPlay) {
        ::draw(Lock, 0, 52, 100, staging::doorX, staging::doorY);
        ::draw(Key, 0, 50, 22, staging::keyX, staging::keyY);
    }
    if (level >= 1 && level <= 6)
        DrawText(hints[level - 1], 10, 10, 30, RAYWHITE);
    // frameNumber 0 to 6 gives walk frame 1, 7 to 13 gives 2, then 1 again; sheet frame 0 is left
    // out.
    int walkFrame = static_cast<int>(frameNumber / 7 % 2) + 1;
    for (std::size_t i = 0; i < cops.size(); ++i)
        ::draw(copSheets[i], walkFrame, 60, 87, cops[i].x, cops[i].y);
    // Each cop's alert mark, and its chase step in the same walk, as the game's
    for (std::size_t i = 0; i < cops.size(); ++i) {
        // The mark is drawn before the cop steps, so it sits over the cop as just drawn.
        ChasingCop& cop = cops[i];
        ::draw(alertSheets[i], 0, 33, 60, cop.x + 60 / 7, cop.y - 50);
        int dx = staging::prisonerX - cop.x;
        int dy = staging::prisonerY - cop.y;
        int larger = std::max(std::abs(dx), std::abs(dy));
        // On the prisoner's exact spot the division would be 0 / 0, and casting the resulting NaN
        // to int is undefined.
        if (larger > 0) {
            cop.y += chaseStep(dy, larger);
            cop.x += chaseStep(dx, larger);
        }
    }
    ::draw(Prisoner, 0, 60, 94, staging::prisonerX, staging::prisonerY);
    for (std::size_t i = 0; i < 3; ++i)
        ::draw(heartSheets[i], 0, 43, 43, 763 + 43 * static_cast<int>(i), 15);
    DrawText(TextFormat("Score: %6i", 0), 40, 500, 25, RED);
}
