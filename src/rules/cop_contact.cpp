#include "rules/cop_contact.h"

#include "app/world.h"
#include "rules/level_layout.h"

namespace {

constexpr float throwBackDivisor = 12.0f; // a twelfth of the distance across per frame
constexpr float throwBackVertical = 0.5f; // and half that up or down
constexpr int copPushStep = 4;            // pixels per frame on each axis
constexpr int caughtFrame = 1;

// 4 pixels towards the side the cop stood on; none where it stood level
int pushAlong(float distance) {
    if (distance > 0.0f)
        return copPushStep;
    if (distance < 0.0f)
        return -copPushStep;
    return 0;
}

} // namespace

void updateCops() {
    // The count is taken anew before each cop
    for (int i = 0; i < activeCopCount(level); ++i) {
        Cop& cop = cops[i];
        cop.update(player.x, player.y);
        copBox = cop.hitbox();
        copDx = static_cast<float>(cop.x - player.x);
        copDy = static_cast<float>(cop.y - player.y);
        // Vision and capture answer for where the prisoner stood at the start of the frame
        cop.watch(playerBox);
        if (CheckCollisionRecs(playerBox, copBox))
            catchPlayer(i);
    }
}

void catchPlayer(int i) {
    knockbackDx = copDx;
    knockbackDy = copDy;
    player.frame = caughtFrame;
    lives -= 1;
    caughtBy = i;
    knockbackFrames = knockbackLength;
    cops[i].spotted = true;
    knockbackDone = false;
    // The catching cop takes a second step this frame; copBox, copDx and copDy stay
    cops[i].update(player.x, player.y);
}

void knockbackTurn() {
    knockbackFrames -= 1;
    if (!knockbackDone) {
        player.y += static_cast<int>(-knockbackDy / throwBackDivisor * throwBackVertical);
        player.x += static_cast<int>(-knockbackDx / throwBackDivisor);
        if (player.isOutOfBounds())
            knockbackDone = true;
    }
    if (knockbackDone) {
        cops[caughtBy].x += pushAlong(knockbackDx);
        cops[caughtBy].y += pushAlong(knockbackDy);
    }
    player.draw(false);
}
