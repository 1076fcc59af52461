#include "app/world.h"

int level = startLevel;
int lives = startLives;
int score = startScore;
int freezeTime = startFreezeTime;
bool gameStarted = false;
bool keyInPlay = false;
int knockbackFrames = 0;
bool knockbackDone = false;
int caughtBy = 0;
float knockbackDx = 0.0f;
float knockbackDy = 0.0f;
float copDx = 0.0f;
float copDy = 0.0f;
int promptBlinkTimer = 0;
float heartX = 720.0f;
float heartY = 15.0f;

Rectangle playerBox{};
Rectangle doorBox{};
Rectangle copBox{};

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
