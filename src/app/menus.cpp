#include "app/menus.h"

#include "app/world.h"

namespace {

constexpr int playHoverFrame = 0;
constexpr int playNormalFrame = 1;
constexpr int continueNormalFrame = 0;
constexpr int continueHoverFrame = 1;

bool leftClicked() {
    return IsMouseButtonPressed(MOUSE_BUTTON_LEFT);
}

} // namespace

bool pointInBox(Vector2 point, Rectangle box) {
    return point.x >= box.x && point.x <= box.x + box.width && point.y >= box.y &&
           point.y <= box.y + box.height;
}

// Play is tested before it is drawn, so its look follows the pointer at once
void titleScreen() {
    DrawText("Cell", 300, 50, 70, RED);
    DrawText("Dash", 400, 110, 70, RED);
    if (pointInBox(GetMousePosition(), playButton.hitbox())) {
        playButton.frame = playHoverFrame;
        if (leftClicked())
            gameStarted = true;
    } else {
        playButton.frame = playNormalFrame;
    }
    playButton.draw(false);
}

// Continue is drawn before it is tested, so its look lags the pointer by a frame
void gameOverScreen() {
    DrawText("Game Over!", 250, 170, 80, RED);
    DrawText(TextFormat("Score: %6i", score), 260, 250, 60, RED);
    continueButton.draw(true);
    if (pointInBox(GetMousePosition(), continueButton.hitbox())) {
        continueButton.frame = continueHoverFrame;
        if (leftClicked()) {
            // Only these four: everything else carries over into the next game
            gameStarted = false;
            lives = startLives;
            level = startLevel;
            score = startScore;
        }
    } else {
        continueButton.frame = continueNormalFrame;
    }
}
