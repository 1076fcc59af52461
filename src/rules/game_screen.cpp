/*
 * Runs one frame of play and draws it as it goes: the scene first, then a turn that moves the
 * actors, then the HUD over everything. Drawing is part of the rules here, since a clamped draw
 * can move a sprite. The turn's contact tests read the shared boxes set just before it.
 */
#include "rules/game_screen.h"

#include "app/world.h"
#include "rules/cop_contact.h"
#include "rules/level_layout.h"
#include "rules/play_turn.h"

namespace {

constexpr int tileStep = 300; // pixels; the 303-pixel tiles overlap by 3
constexpr int tileColumns = 4;
constexpr int tileRows = 2;

struct LevelHint {
    int level;
    const char* text;
};
constexpr LevelHint levelHints[] = {
    {1, "Head for the door"},
    {2, "Watch out for the guard!"},
    {3, "The guards are fast, try not to let\n them see you"},
    {4, "You can freeze time by holding P"},
    {5, "Be sparing with your time freeze; it runs out\n fast"},
    {6, "You see the key... you can guess what to do"},
};
constexpr int hintX = 10, hintY = 10, hintSize = 30;
constexpr int scoreX = 40, scoreY = 500, scoreSize = 25;

} // namespace

void gameScreen() {
    drawGround(ground);
    door.draw(false);
    // The lock follows the door after its clamp, shown or not
    lock.setPosition(door.x, door.y);
    if (keyInPlay) {
        lock.draw(false);
        key.draw(false);
    }
    drawLevelHint();
    // These clamped draws set each cop's hitEdge, which its update reads this turn
    for (int i = 0; i < activeCopCount(level); ++i)
        cops[i].draw(false);
    playerBox = player.hitbox();
    doorBox = door.hitbox();
    // A capture sets the count to 25, so the next 25 frames go to knockbackTurn, which takes no
    // input and tests for no new capture.
    if (knockbackFrames != 0)
        knockbackTurn();
    else
        playTurn();
    drawHud();
}

void drawGround(Sprite& tile) {
    for (int column = 0; column < tileColumns; ++column)
        for (int row = 0; row < tileRows; ++row) {
            // The tiles go down unclamped: the clamp would pull those at 0 in to the 40-pixel
            // margin.
            tile.setPosition(column * tileStep, row * tileStep);
            tile.draw(true);
        }
}

void drawLevelHint() {
    for (const LevelHint& hint : levelHints)
        if (level == hint.level)
            DrawText(hint.text, hintX, hintY, hintSize, RAYWHITE);
}

void drawHud() {
    // Lives beyond heartCount show no heart.
    for (int i = 0; i < lives && i < heartCount; ++i)
        hearts[i].draw(true);
    DrawText(TextFormat("Score: %6i", score), scoreX, scoreY, scoreSize, RED);
}
