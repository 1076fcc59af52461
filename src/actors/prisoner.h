// The player character: steered by the keyboard, faces the way he last stepped
// sideways, stands on frame 0 and walks on frames 1 and 2.
#pragma once

#include "sprite/sprite.h"

class Prisoner : public Sprite {
  public:
    int speed = 0;     // step length, pixels per frame
    int moving = 0;    // 0 standing, 1 walking
    int animTimer = 0; // frames until the next animation step

    void init(float x, float y);
    // Reads the movement keys and takes one step; does not clamp
    void move();
    // Steps the walk cycle every few frames and draws clamped
    void animate();
    bool isOutOfBounds() const;
    void setMoving(int state);
};
