#include "app/start_up.h"

#include "app/world.h"
#include "platform/heap_settings.h"
#include "rules/level_layout.h"

#include <cstdlib>
#include <ctime>

namespace {

// The title is the game's entry name, kept as it is; the build takes it from
// window_title.txt beside this file, where the tests and scripts read it too
constexpr const char* windowTitle = CELLDASH_WINDOW_TITLE;
constexpr float heartSpacing = 43.0f; // pixels; also the heart's size

unsigned lastSeed = 0;

void seedRandWithTheTime() {
    lastSeed = static_cast<unsigned>(std::time(nullptr));
    std::srand(lastSeed);
}

} // namespace

// The order fixes which random numbers each object draws: the cop pool first
void buildWorld() {
    for (Cop& cop : cops)
        cop.init();
    ground.init("resources/ground.png", 0, 0, 303, 303);
    player.init(0, 0);
    plainDoor.init("resources/door.png", 720, 15, 52, 100);
    greenDoor.init("resources/doorGreen.png", 720, 15, 52, 100);
    door = plainDoor;
    for (Sprite& heart : hearts) {
        heartX += heartSpacing;
        heart.init("resources/newHeart.png", heartX, heartY, heartSpacing, heartSpacing);
    }
    lock.init("resources/lock.png", 720, 15, 52, 100);
    key.init("resources/key.png", 720, 15, 50, 22);
    playButton.init("resources/newPlay.png", 230, 230, 500, 167);
    keyPrompt.init("resources/neweKey.png", 230, 230, 25, 23);
    continueButton.init("resources/newContinue.png", 300, 330, 300, 100);
    setupLevel(level, player, cops, door);
}

bool startUp() {
    settleHeap();
    seedRandWithTheTime();
    InitWindow(windowWidth, windowHeight, windowTitle);
    // Textures need the window's graphics context: without it there is no game
    if (!IsWindowReady())
        return false;
    // A run's random sequence starts from the time at which the window opened. Older
    // raylibs seeded rand in InitWindow; raylib 6 seeds only its own generator
    seedRandWithTheTime();
    buildWorld();
    return true;
}

unsigned randSeed() {
    return lastSeed;
}
