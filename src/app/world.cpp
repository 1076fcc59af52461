#include "app/world.h"

#include <initializer_list>

// The fields hold no start values of their own: startWorld() gives every one of
// them its start value, so that the start of a run and the start of each logic
// test come from one place. A field added to the World gets its start there.
int level;
int lives;
int score;
int freezeTime;
bool gameStarted;
bool keyInPlay;
int knockbackFrames;
bool knockbackDone;
int caughtBy;
float knockbackDx;
float knockbackDy;
float copDx;
float copDy;
int promptBlinkTimer;
float heartX;
float heartY;

Rectangle playerBox;
Rectangle doorBox;
Rectangle copBox;

Prisoner player;
Cop cops[copPoolSize];
Sprite ground;
Sprite plainDoor;
Sprite greenDoor;
Sprite door;
Sprite hearts[heartCount];
Sprite lock;
Sprite key;
Sprite keyPrompt;
Sprite playButton;
Sprite continueButton;

void startWorld() {
    level = startLevel;
    lives = startLives;
    score = startScore;
    freezeTime = startFreezeTime;
    gameStarted = false;
    keyInPlay = false;
    knockbackFrames = 0;
    knockbackDone = false;
    caughtBy = 0;
    knockbackDx = 0.0f;
    knockbackDy = 0.0f;
    copDx = 0.0f;
    copDy = 0.0f;
    promptBlinkTimer = 0;
    heartX = 720.0f; // start-up steps it on by a heart's width before each heart
    heartY = 15.0f;

    playerBox = doorBox = copBox = Rectangle{};

    player = Prisoner{};
    for (Cop& cop : cops)
        cop = Cop{};
    for (Sprite* s : {&ground, &plainDoor, &greenDoor, &door, &lock, &key, &keyPrompt, &playButton,
                      &continueButton})
        *s = Sprite{};
    for (Sprite& heart : hearts)
        heart = Sprite{};
}

namespace {

// The World holds its start values before main runs
[[maybe_unused]] const bool worldStarted = (startWorld(), true);

} // namespace
