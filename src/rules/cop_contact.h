// Contact between the cops and the prisoner: the cop pass, the capture and the
// 25 frames of knockback that follow it
#pragma once

// Updates every active cop, lets it watch and tests it for a capture
void updateCops();
// Cop i has touched the prisoner: a life lost and the knockback begins
void catchPlayer(int i);
// One frame of knockback, in place of the play turn
void knockbackTurn();

constexpr int knockbackLength = 25; // frames
