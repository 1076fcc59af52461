// What the player is told when the game window could not be opened; each system
// has its own way of saying it (posix/, windows/)
#pragma once

// Says that the game could not open its window and what it needs, and returns
// once the player can have read it
void reportStartFailure();
