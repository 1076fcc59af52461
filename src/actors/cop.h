// A cop wanders the yard, turns back at the walls, watches a box in front of
// itself and, once it has seen the prisoner, chases him under an alert mark.
#pragma once

#include "sprite/sprite.h"

class Cop : public Sprite {
  public:
    int wanderTimer = 0;  // frames left in the current wander direction
    Vector2 direction{};  // pixels per frame: ±1/0 wandering, ±2/0 chasing
    int animTimer = 0;    // frames until the next walking frame
    bool spotted = false; // has seen (or caught) the prisoner and chases him
    Sprite alert;         // the mark over a chasing cop's head

    void init();
    // A random spot away from the prisoner at (playerX, playerY)
    void place(int playerX, int playerY);
    void newWander();
    void update(int playerX, int playerY);
    void watch(Rectangle playerBox);
    void reverse();
    void setSpotted(bool value) { spotted = value; }
};

// Scales v so that its larger component is ±1 and rounds both; (0, 0) stays (0, 0)
void normalizeStep(Vector2& v);
Vector2 scaleVector(Vector2& v, int n);
