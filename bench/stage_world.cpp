/*
 * Overwrites the World's globals in place, so a scene can be staged again mid-run;
 * sendBackNearCops relies on the level set here and reuses the same grid formulas.
 */
#include "stage_world.h"

#include "app/world.h"
#include "rules/level_layout.h"
#include "staging.h"

void stageWorld(int newLevel, CopMode mode) {
    gameStarted = true;
    level = newLevel;
    lives = startLives;
    score = startScore;
    knockbackFrames = 0;
    keyInPlay = newLevel >= 6; // from level 6 on the door is locked until the key is taken
    player.setPosition(staging::prisonerX, staging::prisonerY);
    player.setMoving(0);
    door = plainDoor;
    door.setPosition(staging::doorX, staging::doorY);
    key.setPosition(staging::keyX, staging::keyY);
    for (int i = 0; i < activeCopCount(level); ++i) {
        Cop& cop = cops[i];
        cop.setPosition(staging::copStartX(i), staging::copStartY(i));
        cop.spotted = mode == CopMode::Chasing;
        if (mode == CopMode::Chasing) {
            // Only a starting value: while spotted is set, Cop::update works the direction out
            // afresh from the prisoner's position.
            cop.direction = {-2.0f, -2.0f};
            cop.flipped = true;
        } else {
            // All eight directions and standing still, spread over the pool
            cop.direction = {static_cast<float>(i % 3 - 1), static_cast<float>(i / 3 % 3 - 1)};
            cop.flipped = cop.direction.x < 0.0f;
        }
        // Staggered from 20 to 79 frames, so the cops don't all pick a new direction in the same
        // frame; cop 60 starts at 20 again.
        cop.wanderTimer = 20 + i % 60;
        cop.hitEdge = false;
    }
}

void sendBackNearCops() {
    // Spotted is left as it is, so a cop sent back keeps chasing.
    for (int i = 0; i < activeCopCount(level); ++i)
        if (staging::nearPrisoner(cops[i].x, cops[i].y))
            cops[i].setPosition(staging::copStartX(i), staging::copStartY(i));
}
