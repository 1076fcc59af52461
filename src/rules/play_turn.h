// One frame of normal play: the prisoner's input, the freeze or the cop pass,
// the key and the door, the E prompt and the prisoner's draw
#pragma once

#include "sprite/sprite.h"

void playTurn();
// Blinks the prompt, puts it over the prisoner and draws it
void showKeyPrompt(Sprite& prompt, float playerX, float playerY, int& timer);
