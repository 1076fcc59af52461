// The two menu screens that frame a game
#pragma once

#include <raylib.h>

// One frame of the title screen: the name and the Play button
void titleScreen();
// One frame of the game-over screen: the score and the Continue button
void gameOverScreen();
// Point in rectangle with all four edges included
bool pointInBox(Vector2 point, Rectangle box);
