/*
 * Plays one frame with the prisoner free to act: he moves, the cops freeze or take their turn, and
 * E works the key and the door. The key's state decides whether the door opens, so it is settled
 * first.
 */
#include "rules/play_turn.h"

#include "app/world.h"
#include "rules/cop_contact.h"
#include "rules/level_layout.h"

namespace {

constexpr int keyPoints = 500;
constexpr int promptBlinkFrames = 45;  // showings per prompt frame
constexpr float promptOffsetX = 17.5f; // centres the 25-pixel prompt over the prisoner
constexpr float promptOffsetY = -30.0f;

void freezeCops() {
    for (int i = 0; i < activeCopCount(level); ++i)
        cops[i].spotted = false;
    freezeTime -= 1;
}

} // namespace

void playTurn() {
    // The door and key tests use the box from before the move
    bool atDoor = CheckCollisionRecs(playerBox, doorBox);
    player.move();
    // A frozen frame skips updateCops whole, so no cop can catch the prisoner in it.
    if (IsKeyDown(KEY_P) && freezeTime > 0)
        freezeCops();
    else
        updateCops();
    bool onKey = CheckCollisionRecs(key.hitbox(), playerBox);

    if (IsKeyDown(KEY_E)) {
        if (onKey && keyInPlay) {
            keyInPlay = false;
            score += keyPoints;
        }
        // Taking the key clears keyInPlay just above, so one frame can both take it and leave.
        if (atDoor && !keyInPlay)
            nextLevel();
    }
    if ((atDoor && !keyInPlay) || (onKey && keyInPlay))
        showKeyPrompt(keyPrompt, static_cast<float>(player.x), static_cast<float>(player.y),
                      promptBlinkTimer);
    player.animate();
}

void showKeyPrompt(Sprite& prompt, float playerX, float playerY, int& timer) {
    // From 45, 44 showings count down and the 45th swaps the frame.
    int t = timer - 1;
    if (t <= 0) {
        timer = promptBlinkFrames;
        prompt.frame = prompt.frame == 0 ? 1 : 0;
    } else {
        timer = t;
    }
    prompt.setPosition(playerX + promptOffsetX, playerY + promptOffsetY);
    prompt.draw(true);
}
