// The World: every object and counter of the game, made once before main runs
// and living until the program ends. Every subsystem reads and writes these by name.
#pragma once

#include "actors/cop.h"
#include "actors/prisoner.h"
#include "sprite/sprite.h"

#include <raylib.h>

// Start values of the counters that Continue sets back
constexpr int startLevel = 1;
constexpr int startLives = 3;
constexpr int startScore = 0;
constexpr int startFreezeTime = 300; // frames, for the whole run
constexpr int heartCount = startLives;
// Cops made at start-up; each level lays out the first of them that it needs
constexpr int copPoolSize = 100;

// ---------------------------------------------------------------- counters and flags
extern int level;           // current level, from 1
extern int lives;           // lives left; the game screen runs while above 0
extern int score;           // points of the current game
extern int freezeTime;      // frames of time freeze left; never refilled
extern bool gameStarted;    // false while the title screen shows
extern bool keyInPlay;      // the level's key lies in the yard: the door is locked
extern int knockbackFrames; // frames left of the knockback; 0 in normal play
extern bool knockbackDone;  // the prisoner's throw-back has ended
extern int caughtBy;        // index into cops of the last catching cop
extern float knockbackDx;   // cop minus prisoner position at the capture, pixels
extern float knockbackDy;
extern float copDx; // cop minus prisoner position, cop updated last, pixels
extern float copDy;
extern int promptBlinkTimer; // frames until the E prompt next changes frame
extern float heartX;         // placement cursor of the hearts, start-up only
extern float heartY;         // top edge of the hearts

// ---------------------------------------------------------------- boxes of this frame
extern Rectangle playerBox; // the prisoner's box, taken before the turn
extern Rectangle doorBox;   // the door's box, taken before the turn
extern Rectangle copBox;    // box of the cop updated last

// ---------------------------------------------------------------- game objects
extern Prisoner player;
extern Cop cops[copPoolSize];
extern Sprite ground;
extern Sprite plainDoor; // template of the plain door
extern Sprite greenDoor; // template of the green door
extern Sprite door;      // the current level's door: a copy of a template
extern Sprite hearts[heartCount];
extern Sprite lock;
extern Sprite key;
extern Sprite keyPrompt; // the E prompt
extern Sprite playButton;
extern Sprite continueButton;

// Gives every field above its start value; the World holds them before main
// runs, and each logic test starts from them again
void startWorld();
