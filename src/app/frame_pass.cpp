#include "app/frame_pass.h"

#include "app/menus.h"
#include "app/world.h"
#include "rules/game_screen.h"

Screen screenShowing() {
    if (!gameStarted)
        return Screen::Title;
    if (lives > 0)
        return Screen::Play;
    return Screen::GameOver;
}

void drawPicture() {
    ClearBackground(RAYWHITE);
    // A screen change made in this pass shows from the next one on
    switch (screenShowing()) {
    case Screen::Title:
        titleScreen();
        break;
    case Screen::Play:
        gameScreen();
        break;
    case Screen::GameOver:
        gameOverScreen();
        break;
    }
}

void framePass() {
    BeginDrawing();
    drawPicture();
    EndDrawing();
}
