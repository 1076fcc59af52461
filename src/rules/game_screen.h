// The game screen: one whole frame of play, drawn back to front
#pragma once

#include "sprite/sprite.h"

void gameScreen();
// Eight overlapping tiles cover the window
void drawGround(Sprite& ground);
// The help text of levels 1 to 6
void drawLevelHint();
// Hearts and score
void drawHud();
