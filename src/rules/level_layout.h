// Levels: how many cops take part, where everything spawns, and moving on
#pragma once

#include "actors/cop.h"
#include "actors/prisoner.h"
#include "app/world.h"

// Cops the level's rule asks for; grows past the pool from level 105 on
int copCountForLevel(int level);
// The cops that take part: the rule's count, never more than the pool holds.
// Every loop over the cops goes through this
int activeCopCount(int level);
// A whole-pixel point with x 80..879 and y 80..459
Vector2 randomSpawnPoint();
void setupLevel(int level, Prisoner& player, Cop (&cops)[copPoolSize], Sprite& door);
void nextLevel();
