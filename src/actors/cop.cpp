#include "actors/cop.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int copWidth = 60;       // pixels
constexpr int copHeight = 87;      // pixels
constexpr int alertWidth = 33;     // pixels
constexpr int alertHeight = 60;    // pixels
constexpr int alertRise = 50;      // pixels the mark stands above the cop's top
constexpr int walkStepFrames = 10; // frames per walking frame while wandering
constexpr int chaseStepFrames = 7; // frames per walking frame while chasing
constexpr int chaseSpeed = 2;      // pixels per frame on each moving axis
constexpr int wanderMinFrames = 60;
constexpr int wanderSpreadFrames = 20; // wander lasts 60 to 79 frames
constexpr int visionLength = 200;      // pixels in front of the cop
constexpr int visionHeight = 100;      // pixels down from the cop's top

// Placement: spots are drawn until one lies far enough from the prisoner's centre
constexpr int placeSpreadX = 860; // x from 40 to 899
constexpr int placeSpreadY = 413; // y from 40 to 452
constexpr int placeFarX = 200;
constexpr int placeFarY = 150;
constexpr int prisonerCentreX = 30; // half the prisoner's 60 x 94 frame
constexpr int prisonerCentreY = 47;

int randomBelow(int n) {
    return std::rand() % n;
}

} // namespace

void Cop::init() {
    place(0, 0);
    width = copWidth;
    height = copHeight;
    texture = LoadTexture("resources/newCop.png");
    flippedTexture = LoadTexture("resources/newCopFlipped.png");
    frame = 0;
    newWander();
    animTimer = walkStepFrames;
    alert.init("resources/newAlert.png", static_cast<float>(x), static_cast<float>(y), alertWidth,
               alertHeight);
}

void Cop::place(int playerX, int playerY) {
    spotted = false;
    int dx = 0;
    int dy = 0;
    do {
        x = randomBelow(placeSpreadX) + playAreaLeft;
        y = randomBelow(placeSpreadY) + playAreaTop;
        dx = std::abs(playerX + prisonerCentreX - x);
        dy = std::abs(playerY + prisonerCentreY - y);
    } while (dx < placeFarX && dy < placeFarY);

    // Mirror the spot across the window on the axis where it is still near
    if (dx < placeFarX)
        x = windowWidth - x;
    else if (dy < placeFarY)
        y = windowHeight - y;
}

void Cop::newWander() {
    wanderTimer = randomBelow(wanderSpreadFrames) + wanderMinFrames;
    direction.x = static_cast<float>(randomBelow(3) - 1);
    direction.y = static_cast<float>(randomBelow(3) - 1);
}

void Cop::update(int playerX, int playerY) {
    animTimer -= 1;
    if (wanderTimer <= 0)
        newWander();
    wanderTimer -= 1;

    if (direction.x == 0.0f && direction.y == 0.0f) {
        frame = 0;
    } else if (animTimer <= 0) {
        frame = frame + 1 > 2 ? 1 : frame + 1;
        animTimer = spotted ? chaseStepFrames : walkStepFrames;
    }

    if (spotted) {
        direction = {static_cast<float>(playerX - x), static_cast<float>(playerY - y)};
        normalizeStep(direction);
        scaleVector(direction, chaseSpeed);
        alert.x = x + width / 7;
        alert.y = y - alertRise;
        alert.draw(true);
    }

    y += static_cast<int>(direction.y);
    x += static_cast<int>(direction.x);
    if (direction.x < 0.0f)
        flipped = true;
    if (direction.x > 0.0f)
        flipped = false;

    // The game screen's clamped draw this frame found the cop outside the play
    // area: undo the step and walk the other way from now on
    if (hitEdge) {
        reverse();
        y += static_cast<int>(direction.y);
        x += static_cast<int>(direction.x);
    }
}

void Cop::watch(Rectangle playerBox) {
    if (spotted)
        return;
    float left = flipped ? static_cast<float>(x - visionLength) : static_cast<float>(x + width);
    Rectangle vision{left, static_cast<float>(y), visionLength, visionHeight};
    spotted = CheckCollisionRecs(playerBox, vision);
}

void Cop::reverse() {
    direction = {-direction.x, -direction.y};
}

void normalizeStep(Vector2& v) {
    float larger = std::fabs(v.x) > std::fabs(v.y) ? std::fabs(v.x) : std::fabs(v.y);
    // Standing on the prisoner's exact spot gives no direction: stand still
    if (larger == 0.0f)
        return;
    v.x = std::round(v.x / larger);
    v.y = std::round(v.y / larger);
}

Vector2 scaleVector(Vector2& v, int n) {
    v.x *= static_cast<float>(n);
    v.y *= static_cast<float>(n);
    return v;
}
