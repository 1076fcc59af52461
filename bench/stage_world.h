// Puts the World into a known scene of the game screen after start-up, for the
// benchmarks: a level, the prisoner, door and key at the staged spots and the
// level's active cops on the staging grid, every one wandering or chasing.
#pragma once

enum class CopMode { Wandering, Chasing };

void stageWorld(int level, CopMode mode);
// Sends every active cop that has come near the prisoner back to its start spot
// (see staging::sendBackDistance), so a chase runs on without a capture
void sendBackNearCops();
