/*
 * Turns the held movement keys into steps and a walk cycle. move shifts the position and sets
 * moving; animate reads moving to choose the frame, then draws. init has to run first, with
 * raylib's window open, since it loads the textures and sets the speed. Nothing here limits the
 * position: isOutOfBounds only reports.
 */
#include "actors/prisoner.h"

namespace {

constexpr int prisonerWidth = 60;  // pixels
constexpr int prisonerHeight = 94; // pixels
constexpr int prisonerSpeed = 3;   // pixels per frame
constexpr int animStepFrames = 8;  // frames per walk-cycle step
constexpr int standingFrame = 0;
constexpr int firstWalkFrame = 1;
constexpr int lastWalkFrame = 2;

bool eitherKeyDown(int a, int b) {
    return IsKeyDown(a) || IsKeyDown(b);
}

// -1, 0 or +1 along one axis; opposite keys cancel out
int axis(bool negative, bool positive) {
    if (negative && !positive)
        return -1;
    if (positive && !negative)
        return 1;
    return 0;
}

} // namespace

void Prisoner::init(float newX, float newY) {
    width = prisonerWidth;
    height = prisonerHeight;
    texture = LoadTexture("resources/newPrisoner.png");
    flippedTexture = LoadTexture("resources/newPrisonerFlipped.png");
    frame = 0;
    tint = RAYWHITE;
    x = static_cast<int>(newX);
    y = static_cast<int>(newY);
    speed = prisonerSpeed;
    animTimer = animStepFrames;
}

void Prisoner::move() {
    moving = 1;
    int across = axis(eitherKeyDown(KEY_LEFT, KEY_A), eitherKeyDown(KEY_RIGHT, KEY_D));
    int upDown = axis(eitherKeyDown(KEY_UP, KEY_W), eitherKeyDown(KEY_DOWN, KEY_S));

    y += upDown * speed;
    // A diagonal step is shortened on the horizontal axis alone
    int shortening = upDown != 0 ? speed / 2 : 0;
    if (across != 0) {
        flipped = across < 0;
        // At speed 3 the integer half is 1, so a diagonal step goes 2 pixels across and 3 up or
        // down.
        x += across * (speed - shortening);
    }
    if (across == 0 && upDown == 0)
        moving = 0;
}

void Prisoner::animate() {
    animTimer -= 1;
    if (animTimer <= 0) {
        frame += 1;
        if (moving == 0)
            frame = standingFrame;
        // Stepping on from frame 2 gives 3, which wraps to 1, so the cycle leaves out standing
        // frame 0.
        if (moving == 1 && frame > lastWalkFrame)
            frame = firstWalkFrame;
        animTimer = animStepFrames;
    }
    draw(false);
}

bool Prisoner::isOutOfBounds() const {
    // Touching an edge still counts as inside: x may equal playAreaRight - 60.
    return x < playAreaLeft || y < playAreaTop || x > playAreaRight - width ||
           y > playAreaBottom - height;
}

void Prisoner::setMoving(int state) {
    moving = state;
    if (state == 0)
        frame = standingFrame;
    if (state == 1)
        frame = firstWalkFrame;
}
